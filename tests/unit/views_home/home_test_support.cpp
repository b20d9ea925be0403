/*
 * Prepares the application's services for the home screen tests and offers builders for order JSON
 * and readers for what widgets show. HomeTest installs virtual time and the assets first, then the
 * services, then the settings read from those assets. HostedHomeTest adds a fake backend and a
 * window for the navigator, and closes what is open before the base class ends. Tests feed data in
 * through setContext() and read it back through textsOf(), textOf() and colorOf().
 */
#include "home_test_support.h"

#include "home_env.h"

#include "app/di/setup_di.h"
#include "app/services/service_app_context.h"
#include "app/services/service_display_scale.h"
#include "app/services/service_payloads.h"
#include "core/services/service_drovik_build_config.h"
#include "core/services/service_drovik_design.h"
#include "core/tools/tools_assets.h"
#include "core/translate/translate.h"
#include "support/logger/logger.h"
#include "support/registry/registry.h"
#include "support/storage/tools_storage.h"
#include "support/tools/tools_navigator.h"
#include "test_env.h"
#include "views/display_views.h"
#include "views/order/styled_label.h"
#include "views/service/widget_general_dialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace gs::test {

namespace {

// The tests read the shipped assets (icons, build configuration, texts).
void copyShippedAssets() {
  const QString shipped = shippedAssetPath({});
  for (const QString& path : {QStringLiteral("build_config.json"), QStringLiteral("translate.txt"),
                              QStringLiteral("icons/promo_done.svg"),
                              QStringLiteral("icons/settings.32.svg")}) {
    const QString target = testAssetsDir() + '/' + path;
    // QFile::copy makes no folders, so `icons` has to exist first. It does not overwrite either: a
    // file already there stays as it is.
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile::copy(shipped + '/' + path, target);
  }
}

}  // namespace

// The order matters: time is replaced before services that may start timers exist, and the assets
// are in place before the build configuration and the texts are read.
void HomeTest::SetUp() {
  time = &VirtualTime::install();
  copyShippedAssets();
  runTask(setupDI());
  registerViewServices();
  auto& registry = Registry::instance();
  logs = std::make_shared<HomeLogCapture>();
  // The logger from setupDI() is replaced, so `logs` receives the lines written from here on and
  // none from the set-up before.
  registry.unregister<Logger>();
  registry.registerInstance<Logger>(std::make_shared<Logger>(std::vector<std::shared_ptr<LogOutput>>{logs}));
  runTask(locate<ToolsStorage>()->init());
  locate<Translate>()->init();
  locate<ServiceDrovikBuildConfig>()->initFromFile();
  setDisplay(QSize(1024, 768));
}

// Handles events still queued while the fixture is alive, so they do not run during the next test.
void HomeTest::TearDown() { QCoreApplication::processEvents(); }

void HomeTest::setDisplay(QSize screen) {
  locate<ServiceDisplayScale>()->init(QSizeF(screen), 1.0);
}

void HomeTest::setPreset(const char* preset) {
  locate<ServiceDrovikDesign>()->setDesignConfigType(QString::fromLatin1(preset));
}

void HomeTest::setContext(const Json& context) {
  locate<ServiceAppContext>()->setContext(AppContext::fromJson(context));
  QCoreApplication::sendPostedEvents();  // the screen rebuilds on the loop's next turn
}

void HomeTest::setFixtureContext(const QString& name) {
  QFile file(fixturePath(QStringLiteral("contexts/") + name));
  // A failed assertion leaves this function but not the calling test, which then goes on without
  // the context.
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
  setContext(Json::parse(file.readAll().toStdString()));
}

// The base set-up comes first, because the backend settings and the navigator need the registered
// services.
void HostedHomeTest::SetUp() {
  HomeTest::SetUp();
  backend.applySettings();
  window.resize(1024, 768);
  window.show();
  locate<ToolsNavigator>()->setHost(&window);
}

void HostedHomeTest::TearDown() {
  // Windows still open go now, so that what they hold ends with this test.
  locate<ToolsNavigator>()->clearBackStack(&window);
  // Gives closing windows a second of virtual time to finish. Their deferred deletions are then
  // sent explicitly, since processEvents() outside a running event loop does not handle them.
  time->advance(std::chrono::seconds(1));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  HomeTest::TearDown();
}

void HostedHomeTest::pair() {
  locate<ServicePayloads>()->setData(RootPayload::fromJson(FakeBackend::sampleRootPayload()));
}

QStringList HostedHomeTest::routes() { return locate<ToolsNavigator>()->routeNames(); }

QWidget* HostedHomeTest::topContent() {
  // Gives null both without an open window and for a top page that is not a general dialog.
  auto* host = dynamic_cast<WidgetGeneralDialog*>(locate<ToolsNavigator>()->topPage());
  return host ? host->content() : nullptr;
}

Json openOrder(Json order, const char* roundingRule) {
  // The order is a copy, so the caller's JSON stays unchanged; an id given by the test is kept.
  if (!order.contains("id")) order["id"] = "order";
  return Json{{"roundingRule", roundingRule}, {"orderOpened", true}, {"order", order}};
}

Json plainLine(const char* name, Json quantity, Json cost, Json productModifiers,
               Json lineModifiers) {
  // Product modifiers belong to the `primary` half, line modifiers to the line itself. Price and
  // cost start out equal.
  return Json{{"primary",
               {{"name", name}, {"quantity", quantity}, {"price", cost}, {"cost", cost},
                {"modifiers", productModifiers}}},
              {"modifiers", lineModifiers}};
}

Json modifier(const char* name, Json quantity, Json cost) {
  return Json{{"name", name}, {"quantity", quantity}, {"price", cost}, {"cost", cost}};
}

QStringList textsOf(const QWidget* root, const char* name) {
  QStringList texts;
  for (const NamedText& named : namedTexts(root)) {
    if (named.name == QLatin1String(name)) texts << named.text;
  }
  return texts;
}

// Expects exactly one match; with none the test is marked failed and goes on with an empty text.
QString textOf(const QWidget* root, const char* objectName) {
  const QStringList texts = textsOf(root, objectName);
  EXPECT_EQ(texts.size(), 1) << objectName;
  return texts.value(0);
}

QColor colorOf(const QWidget* root, const char* objectName) {
  const auto* label = root->findChild<StyledLabel*>(QString::fromLatin1(objectName));
  EXPECT_NE(label, nullptr) << objectName;
  // A missing label yields an invalid colour, so the caller's comparison can still run.
  return label ? label->color() : QColor();
}

}  // namespace gs::test
