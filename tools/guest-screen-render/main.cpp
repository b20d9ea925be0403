#include "home_renderer.h"
#include "process_memory.h"
#include "render_options.h"

#include <QApplication>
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
  if (options.peakMemory) std::printf("peak RSS %.1f MB\n", gs::render::peakResidentMb());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("guest-screen-render"));
  try {
    const auto options = gs::render::parseRenderOptions(QCoreApplication::arguments());
    return options ? render(*options) : 0;
  } catch (const gs::render::InvalidInput& error) {
    std::fprintf(stderr, "guest-screen-render: %s\n", error.what());
    return kInvalidInput;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "guest-screen-render: %s\n", error.what());
    return kRenderFailed;
  }
}
