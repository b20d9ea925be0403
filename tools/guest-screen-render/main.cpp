/*
 * Draws one home screen from the command line and turns the outcome into an exit code. A normal
 * run has HomeRenderer settle the screen, then writes the picture and prints the texts and peak
 * memory as asked; a first-frame run shows the bare stage and prints when its first paint ended.
 * Failures reach the caller as a return code or as an exception that main() reports on stderr.
 */
#include "app/models/app_context.h"
#include "first_frame_watch.h"
#include "home_renderer.h"
#include "home_stage.h"
#include "process_memory.h"
#include "render_options.h"
#include "support/platform/heap_release.h"

#include <QApplication>
#include <QTextStream>

#include <chrono>
#include <cstdio>

namespace {

constexpr int kInvalidInput = 2;
constexpr int kRenderFailed = 1;
// Far beyond a slow start; only a screen that never paints reaches it.
constexpr std::chrono::seconds kFirstFrameLimit{30};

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
  // Read last, so that the peak also takes in the picture and the texts.
  if (options.peakMemory) std::printf("peak RSS %.1f MB\n", gs::render::peakResidentMb());
  return 0;
}

// The screen as the start shows it, up to the end of its first paint; nothing settles. Prints
// when that frame ended.
int showFirstFrame(const gs::render::RenderOptions& options) {
  // Installed before the stage exists, because show() already processes events and may paint the
  // first frame; wait() then returns the recorded time at once.
  gs::render::FirstFrameWatch watch;
  gs::render::HomeStage stage(options.stage);
  stage.show(gs::AppContext::fromJson(options.context));
  const auto paintedAt = watch.wait(kFirstFrameLimit);
  if (!paintedAt) {
    std::fprintf(stderr, "guest-screen-render: the screen did not paint within %lld s\n",
                 static_cast<long long>(kFirstFrameLimit.count()));
    return kRenderFailed;
  }
  gs::render::printFirstFrameLine(*paintedAt);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // QApplication picks its platform when constructed, so the default has to be in the environment
  // by then.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  gs::releaseLargeBlocksOnFree();
  QApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("guest-screen-render"));
  try {
    const auto options = gs::render::parseRenderOptions(QCoreApplication::arguments());
    // No options and no exception means there is nothing to draw, which counts as success.
    if (!options) return 0;
    return options->firstFrame ? showFirstFrame(*options) : render(*options);
  } catch (const gs::render::InvalidInput& error) {
    std::fprintf(stderr, "guest-screen-render: %s\n", error.what());
    return kInvalidInput;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "guest-screen-render: %s\n", error.what());
    return kRenderFailed;
  }
}
