/*
 * Brings the application up as a sequence of named steps and takes it down again. App::start runs
 * init, parses the arguments into the payload slot, applies a payload if there is one, and then
 * starts the UI. Every step goes through run, which hands it to BootLogger with its time limit and
 * its choice between stopping and carrying on after an error. The payload and the test hooks live
 * in function-local statics that the steps share.
 */
#include "app/boot/app.h"

#include "app/boot/boot_logger.h"
#include "app/boot/start_payload.h"
#include "app/di/setup_di.h"
#include "app/services/service_app_context.h"
#include "app/services/service_assets.h"
#include "app/services/service_auth.h"
#include "app/services/service_connection_health.h"
#include "app/services/service_device.h"
#include "app/services/service_payloads.h"
#include "app/services/service_terminals.h"
#include "app/shell/shell_window.h"
#include "app/tools/storage_recovery.h"
#include "core/services/service_drovik_build_config.h"
#include "core/services/service_drovik_debug.h"
#include "core/translate/translate.h"
#include "support/app/app_support.h"
#include "support/app/uncaught_errors.h"
#include "support/crash/crash_client.h"
#include "support/figma/tools_figma.h"
#include "support/figma/widget_tools_figma.h"
#include "support/image_cache/base_cache_manager.h"
#include "support/logger/log.h"
#include "support/registry/registry.h"
#include "support/settings/settings.h"
#include "support/tools/tools_device.h"
#include "support/tools/tools_navigator.h"
#include "support/tools/tools_progress_indicator.h"
#include "support/wrappers/wrapper_package_info.h"

#include <QApplication>

namespace gs {

namespace {

using namespace std::chrono_literals;
using Body = App::StepBody;

// Empty until the parse_payload step fills it, and still empty afterwards if the arguments hold no
// payload.
std::optional<PayloadData>& payloadSlot() {
  static std::optional<PayloadData> payload;
  return payload;
}

App::TestHooks& hooksSlot() {
  static App::TestHooks hooks;
  return hooks;
}

// A step whose work is synchronous.
Body sync(std::function<void()> work) {
  // The inner lambda is a coroutine, and its captures live in the closure, not in the coroutine
  // frame. Whoever calls a Body must therefore keep it alive until the returned task ends.
  return [work = std::move(work)]() -> QCoro::Task<> {
    work();
    co_return;
  };
}

struct Step {
  QString name;
  Body body;
  std::optional<milliseconds> timeout;
  bool continueOnError;
};

Step fatal(QString name, Body body, std::optional<milliseconds> timeout = {}) {
  return {std::move(name), std::move(body), timeout, false};
}

Step tolerant(QString name, Body body, std::optional<milliseconds> timeout = {}) {
  return {std::move(name), std::move(body), timeout, true};
}

// Steps are awaited one by one from a named list: GCC 12 destroys temporaries that stand
// inside a co_await expression twice, so none may be built there.
QCoro::Task<> run(const std::vector<Step>& steps) {
  // The list is taken by reference and read again after each await, so the caller must keep it
  // alive until run ends.
  for (const Step& step : steps) {
    const auto& replace = hooksSlot().stepBody;
    // A test hook may swap the body by step name; name, limit and error choice stay as listed. The
    // local copy keeps the closure alive while its task is awaited.
    const Body body = replace ? replace(step.name, step.body) : step.body;
    auto running = BootLogger::instance().step(step.name, body, step.timeout, step.continueOnError);
    co_await std::move(running);
  }
}

void installErrorHandlers() {
  // The text goes to the general log and the boot log; only the boot log entry names where the
  // error surfaced.
  setUncaughtHandler([](UncaughtSource source, std::exception_ptr error) {
    const QString text = errorText(error);
    logE(QStringLiteral("Unhandled error: ") + text + '\n');
    const QString hook = source == UncaughtSource::EventHandler ? QStringLiteral("QApplication::notify")
                                                                : QStringLiteral("PlatformError");
    BootLogger::instance().log(hook + ": " + text + '\n');
  });
}

void ensureWidgetApplication() {
  // The cast gives null both when no application exists and when it is a plain QCoreApplication,
  // so either case throws.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    throw StateError(QStringLiteral("no widget application"));
  }
}

void applyDeviceFlags() {
  auto device = locate<ToolsDevice>();
  device->lockScreenLandscape();
  device->setStatusBarDark();
}

void applyDebugFlags() {
  auto debug = locate<ServiceDrovikDebug>();
  debug->setDebugEnabled(true);
  debug->setUseInstallationSource();
  // Not awaited, so the step ends without waiting for the saved log setting to be applied.
  runDetached(debug->applySavedLogsInFile());
}

// Needs a filled payload slot, as it dereferences it unchecked; App::start adds this step only
// when there is a payload.
void applyStartPayload() { App::applyPayload(*App::startPayload()); }

QCoro::Task<> resolveDeviceName() {
  auto resolving = locate<ServiceDevice>()->getDeviceName();
  co_await std::move(resolving);
}

QString releaseLabel() {
  auto info = locate<WrapperPackageInfo>();
  return App::versionLabel(info->getVersion(), info->getBuildNumber());
}

void logVersion() {
  const QString label = releaseLabel();
  logI(QStringLiteral("Версия приложения: ") + label);
  BootLogger::instance().log(QStringLiteral("version=") + label);
}

}  // namespace

QString App::versionLabel(const QString& version, const QString& buildNumber) {
  const QString build = buildNumber.trimmed();
  return build.isEmpty() ? version : version + '.' + build;
}

const std::optional<PayloadData>& App::startPayload() { return payloadSlot(); }

void App::applyPayload(const PayloadData& payload) {
  locate<ServicePayloads>()->setData(RootPayload{1, payload});
}

QCoro::Task<> App::init(std::shared_ptr<Config> product, Views views) {
  // Capturing views by reference works because it is a parameter of this coroutine and lives in
  // its frame until all steps have been awaited.
  auto registerServices = [&views]() -> QCoro::Task<> {
    // The product's own registrations come after the common ones.
    co_await setupDI();
    views.registerServices();
  };
  auto installProgressDialog = [&views] {
    locate<ToolsProgressIndicator>()->setBuilder(views.progressDialog);
  };
  AppSupport::setMessageBarColor(QColor(143, 192, 86));
  // The order carries dependencies. The config is registered before setupDI, and the steps that
  // locate services stand after setupDI. log_version reads what package_info loaded, and the shell
  // window is created before it is shown. A new step belongs after everything it reads.
  const std::vector<Step> steps{
      fatal("register_config", sync([product] { Registry::instance().registerInstance<Config>(product); })),
      fatal("widgets_binding", sync(ensureWidgetApplication)),
      fatal("setupDI", registerServices, 15s),
      tolerant("package_info", [] { return locate<WrapperPackageInfo>()->init(); }, 15s),
      fatal("error_handlers", sync(installErrorHandlers)),
      tolerant("device_ui_flags", sync(applyDeviceFlags)),
      tolerant("app_support_init", initAppSupportWithPrefsRecovery, 15s),
      tolerant("log_version", sync(logVersion)),
      tolerant("fullscreen_ensure_initialized", sync([] { ShellWindow::instance(); }), 15s),
      tolerant("fullscreen_set_true",
               sync([] { ShellWindow::instance().showOnChosenScreen(); }), 5s),
      tolerant("progress_dialog_provider", sync(installProgressDialog)),
      tolerant("translate_init", sync([] { locate<Translate>()->init(); }), 15s),
      tolerant("build_config_init", [] { return locate<ServiceDrovikBuildConfig>()->init(); }, 15s),
      tolerant("assets_init", [] { return locate<ServiceAssets>()->init(); }, 30s),
      tolerant("figma_init", sync([] { locate<ToolsFigma>()->init(); })),
      tolerant("auth_init", sync([] { locate<ServiceAuth>()->init(); })),
      tolerant("device_init", sync([] { locate<ServiceDevice>()->init(); })),
      tolerant("device_get_name", resolveDeviceName, 15s),
      tolerant("payloads_init", sync([] { locate<ServicePayloads>()->init(); })),
      tolerant("terminals_init", sync([] { locate<ServiceTerminals>()->init(); })),
      tolerant("app_context_init", sync([] { locate<ServiceAppContext>(); })),
      tolerant("connection_health_init", sync([] { locate<ServiceConnectionHealth>()->init(); })),
      tolerant("debug_flags", sync(applyDebugFlags)),
      tolerant("cache_manager",
               sync([] { setDefaultImageSource(locate<BaseCacheManager>()); })),
  };
  co_await run(steps);
  BootLogger::instance().log(QStringLiteral("App.init COMPLETE"));
}

QCoro::Task<> App::startUi(const WidgetFactory& buildHome) {
  auto navigator = locate<ToolsNavigator>();
  QWidget* home = buildHome();
  // The navigator gets the bare home widget, not the progress and mockup layers that are wrapped
  // around it next.
  navigator->setHost(home);
  // The mockup overlay wraps every page the application shows.
  ShellWindow::instance().setContent(
      new WidgetToolsFigma(locate<ToolsProgressIndicator>()->build(home)));
  if (const auto& hook = hooksSlot().afterUiStarted) hook(home);
  co_return;
}

QCoro::Task<> App::start(std::shared_ptr<Config> product, QStringList args, Views views,
                         TestHooks hooks) {
  // Stored before the first step, because run consults the hooks for each one.
  hooksSlot() = std::move(hooks);
  auto& boot = BootLogger::instance();
  boot.start();
  boot.log(QStringLiteral("App.start BEGIN args=%1 debug=%2 test=%3")
               .arg(listText(args), product->isDebug() ? "true" : "false",
                    product->isTest() ? "true" : "false"));
  auto hangHints = boot.startHangHints();
  // Tells whether the UI start was reached. It is set after CrashClient::init but before startUi:
  // if the crash client throws, the flag stays false and the fallback starts the UI without it. If
  // startUi itself fails, the flag is already true and the home page is not built a second time.
  bool appRunnerCalled = false;
  const std::vector<Step> beforeUi{
      fatal("init", [product, views] { return init(product, views); }),
      fatal("parse_payload", sync([args] { payloadSlot() = tryParsePayloadData(args); })),
  };
  const std::vector<Step> payloadSteps{fatal("apply_start_payload", sync(applyStartPayload))};
  const std::vector<Step> runApp{tolerant("crash_reporter_init_and_runApp", [&]() -> QCoro::Task<> {
    // The release label comes from the package information, so this must run after init.
    CrashClient::init(Settings::instance().crashReporterDsn(), releaseLabel());
    appRunnerCalled = true;
    boot.log(QStringLiteral("appRunner: starting the UI"));
    co_await startUi(views.home);
  }, 30s)};
  const std::vector<Step> fallback{tolerant("runApp_fallback_after_crash_reporter_fail",
                                            [&] { return startUi(views.home); })};
  try {
    co_await run(beforeUi);
    // A start without a payload skips this step, which keeps applyStartPayload from reading an
    // empty slot.
    if (payloadSlot()) co_await run(payloadSteps);
    co_await run(runApp);
    if (!appRunnerCalled) co_await run(fallback);
  } catch (const std::exception& error) {
    boot.log(QStringLiteral("App.start FATAL error=") + errorText(error));
    boot.log(QStringLiteral("App.start FATAL stack=\n") + readableTypeName(typeid(error)));
    // The error is only recorded here; the caller still receives it and decides how the process
    // ends.
    throw;
  }
  boot.log(QStringLiteral("App.start COMPLETE"));
}

void App::shutdown() {
  auto& boot = BootLogger::instance();
  const Stopwatch took;
  boot.log(QStringLiteral("App.shutdown BEGIN"));
  // The registry is emptied between the two log entries, so a missing COMPLETE entry points to a
  // service that hung or failed while being released. The boot log is not taken from the registry
  // and can still be written afterwards.
  Registry::instance().reset();
  boot.log(QStringLiteral("App.shutdown COMPLETE took=%1ms").arg(took.elapsedMilliseconds()));
}

}  // namespace gs
