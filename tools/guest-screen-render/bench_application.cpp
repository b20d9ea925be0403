/*
 * Creates the benchmarks' one QApplication on the first call, after choosing the platform and the
 * heap setting, and returns the same object afterwards.
 */
#include "bench_application.h"

#include "support/platform/heap_release.h"

#include <QApplication>

namespace gs::render {

QApplication& benchApplication() {
  // QApplication keeps references to argc and argv, so they must live as long as it does.
  static int argc = 1;
  static char name[] = "guest-screen-bench";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  releaseLargeBlocksOnFree();
  static auto* app = new QApplication(argc, argv);
  return *app;
}

}  // namespace gs::render
