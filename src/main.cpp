#include "app/boot/app.h"
#include "app/boot/command_line.h"
#include "app/boot/display_instance.h"
#include "app/configs/config_product.h"
#include "support/app/uncaught_errors.h"
#include "support/platform/broken_pipe.h"
#include "support/platform/heap_release.h"
#include "support/platform/regex_engine.h"
#include "support/platform/termination_signals.h"
#include "support/settings/settings.h"
#include "views/display_views.h"

#ifdef GS_TEST_FAULTS
#include "app/boot/boot_test_faults.h"
#endif

#include <cstdio>

namespace {

gs::App::TestHooks testHooks() {
#ifdef GS_TEST_FAULTS
  return gs::BootTestFaults::fromEnvironment();
#else
  return {};
#endif
}

QCoro::Task<> boot(QStringList args, gs::DisplayInstance& instance) {
  try {
    auto product = std::make_shared<gs::ConfigProduct>();
    auto started =
        gs::App::start(std::move(product), std::move(args), gs::displayViews(), testHooks());
    co_await std::move(started);
    instance.markStarted();
  } catch (...) {
    // The boot log already holds the FATAL lines; the event loop may not be running yet.
    QMetaObject::invokeMethod(
        qApp, [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Output read by a launcher that has ended must not end the display.
  gs::ignoreBrokenPipes();
  gs::useThreadSafeRegexEngine();
  gs::releaseLargeBlocksOnFree();
  if (const auto answered = gs::DisplayCommandLine::answerEarly(argc, argv)) return *answered;
  gs::GuardedApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("guest-screen"));
  const auto command = gs::DisplayCommandLine::read(QCoreApplication::arguments());
  if (command.exitCode) return *command.exitCode;
  for (const QString& problem : gs::Settings::instance().load()) {
    std::fprintf(stderr, "%s\n", qPrintable(problem));
  }
  gs::DisplayInstance instance;
  if (const auto handedOver = instance.claimOrHandOver(command.payload)) return *handedOver;
  // SIGTERM, SIGINT and closing the window all end the event loop; the shutdown below follows.
  gs::TerminationSignals termination;
  QObject::connect(&termination, &gs::TerminationSignals::requested, &app, &QCoreApplication::quit);
  gs::runDetached(boot(command.payload, instance));
  const int code = app.exec();
  gs::App::shutdown();
  return code;
}
