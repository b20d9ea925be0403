#include "home_renderer.h"
#include "render_options.h"
#include "support/platform/paths.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {

constexpr int kInvalidInput = 2;
constexpr int kRenderFailed = 1;

int render(const gs::render::RenderOptions& options) {
  gs::render::HomeRenderer renderer(options);
  if (!options.out.isEmpty() && !renderer.image().save(options.out, "PNG")) {
    std::fprintf(stderr, "guest-screen-render: cannot write %s\n", qPrintable(options.out));
    return kRenderFailed;
  }
  if (options.texts) {
    QTextStream out(stdout);
    for (const QString& text : renderer.visibleTexts()) out << text << '\n';
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("guest-screen-render"));
  // The user's stored state stays untouched: documents and app data live in a scratch folder.
  QTemporaryDir scratch;
  QDir().mkpath(scratch.filePath("documents"));
  QDir().mkpath(scratch.filePath("appdata"));
  gs::Paths::overrideDirectories(scratch.filePath("documents"), scratch.filePath("appdata"), QString());
  try {
    return render(gs::render::parseRenderOptions(QCoreApplication::arguments()));
  } catch (const gs::render::InvalidInput& error) {
    std::fprintf(stderr, "guest-screen-render: %s\n", error.what());
    return kInvalidInput;
  }
}
