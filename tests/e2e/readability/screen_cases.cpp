#include "screen_cases.h"

namespace gs::test {

namespace {

struct Scene {
  const char* state;
  const char* dialog;
};

// The states of docs/screens, then the long and hostile content.
constexpr Scene kScenes[] = {
    {"open_order", ""},
    {"paying", ""},
    {"paid", ""},
    {"anonymous", ""},
    {"client", ""},
    {"idle", ""},
    {"long_content", ""},
    {"long_order", ""},
    {"broken_images", ""},
    {"open_order", "alert-retry"},
    {"open_order", "connect-error"},
    {"open_order", "pin-error"},
    {"open_order", "unpair"},
};

}  // namespace

QString ScreenCase::title() const {
  QString title = state;
  if (!dialog.isEmpty()) title += " + " + dialog;
  return title + ' ' + preset + (theme == ColorTheme::dark ? " dark " : " light ") +
         QString::number(size.width()) + 'x' + QString::number(size.height());
}

std::string ScreenCase::testName() const {
  QString name = title();
  for (QChar& c : name) {
    if (!c.isLetterOrNumber()) c = '_';
  }
  return name.replace(QStringLiteral("___"), QStringLiteral("_")).toStdString();
}

std::vector<ScreenCase> allScreenCases() {
  std::vector<ScreenCase> cases;
  for (const Scene& scene : kScenes) {
    for (const char* preset : {"basic", "classic", "modern"}) {
      for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        for (const QSize size : {QSize(1920, 1080), QSize(1024, 768)}) {
          cases.push_back({scene.state, scene.dialog, preset, theme, size});
        }
      }
    }
  }
  return cases;
}

void PrintTo(const ScreenCase& screen, std::ostream* out) { *out << screen.title().toStdString(); }

}  // namespace gs::test
