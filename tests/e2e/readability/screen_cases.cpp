#include "screen_cases.h"

#include <iterator>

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

struct Look {
  const char* preset;
  ColorTheme theme;
};

constexpr Look kLooks[] = {
    {"basic", ColorTheme::light},  {"basic", ColorTheme::dark},   {"classic", ColorTheme::light},
    {"classic", ColorTheme::dark}, {"modern", ColorTheme::light}, {"modern", ColorTheme::dark},
};

// The two sizes the screens were designed at: every scene in every look.
const QSize kDesignSizes[] = {QSize(1920, 1080), QSize(1024, 768)};

// The other displays a restaurant may have, landscape and portrait: every scene in one look,
// turning with the size and the scene, so each look meets small, large and portrait screens
// and each size meets every look without the cost of every pair.
const QSize kOtherSizes[] = {QSize(800, 480),   QSize(1024, 600),  QSize(1280, 800),
                             QSize(1280, 1024), QSize(1366, 768),  QSize(1920, 1200),
                             QSize(2560, 1440), QSize(3840, 2160), QSize(1080, 1920),
                             QSize(768, 1024),  QSize(600, 1024)};

// The smallest and the portrait screen in every look, for the scenes a guest meets most.
const QSize kEdgeSizes[] = {QSize(800, 480), QSize(1080, 1920)};
constexpr const char* kEdgeStates[] = {"open_order", "client", "paying", "long_order"};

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
  const auto add = [&cases](const ScreenCase& screen) {
    for (const ScreenCase& known : cases) {
      if (known.title() == screen.title()) return;
    }
    cases.push_back(screen);
  };
  for (size_t sceneIndex = 0; sceneIndex < std::size(kScenes); ++sceneIndex) {
    const Scene& scene = kScenes[sceneIndex];
    for (const QSize size : kDesignSizes) {
      for (const Look& look : kLooks)
        add({scene.state, scene.dialog, look.preset, look.theme, size});
    }
    for (size_t i = 0; i < std::size(kOtherSizes); ++i) {
      const Look& look = kLooks[(i + sceneIndex) % std::size(kLooks)];
      add({scene.state, scene.dialog, look.preset, look.theme, kOtherSizes[i]});
    }
  }
  for (const char* state : kEdgeStates) {
    for (const QSize size : kEdgeSizes) {
      for (const Look& look : kLooks) add({state, "", look.preset, look.theme, size});
    }
  }
  return cases;
}

void PrintTo(const ScreenCase& screen, std::ostream* out) { *out << screen.title().toStdString(); }

}  // namespace gs::test
