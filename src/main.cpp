#include "app/boot/app.h"
#include "app/boot/command_line.h"
#include "app/configs/config_product.h"
#include "support/app/uncaught_errors.h"
#include "support/settings/settings.h"
#include "views/home/screen_home.h"

#include <cstdio>

namespace {

QCoro::Task<> boot(QStringList args) {
  try {
    auto product = std::make_shared<gs::ConfigProduct>();
    gs::App::WidgetFactory root = [] { return new gs::ScreenHome; };
    auto started = gs::App::start(std::move(product), std::move(args), std::move(root));
    co_await std::move(started);
  } catch (...) {
    // The boot log already holds the FATAL lines; the event loop may not be running yet.
    QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto answered = gs::DisplayCommandLine::answerEarly(argc, argv)) return *answered;
  gs::GuardedApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("guest-screen"));
  const auto command = gs::DisplayCommandLine::read(QCoreApplication::arguments());
  if (command.exitCode) return *command.exitCode;
  for (const QString& problem : gs::Settings::instance().load()) {
    std::fprintf(stderr, "%s\n", qPrintable(problem));
  }
  gs::runDetached(boot(command.payload));
  return app.exec();
}
