/*
 * Builds the surroundings the developer tool tests run in and offers helpers to drive widgets by
 * hand. SetUp registers services, installs virtual time, applies the shipped build configuration
 * and places a navigator host inside a shown window. TearDown undoes the global URL handler and
 * deletes the window's contents. The mouse helpers send events straight to a given widget, so a
 * test controls press, move and release separately.
 */
#include "devtools_fixture.h"

#include "app/services/service_auth.h"
#include "app/services/service_payloads.h"
#include "core/models/build_config.h"
#include "core/services/service_drovik_build_config.h"
#include "core/services/service_drovik_debug.h"
#include "design_env.h"
#include "support/figma/tools_figma.h"
#include "support/json/json_document.h"
#include "support/registry/registry.h"
#include "support/tools/tools_flushbar.h"
#include "support/tools/tools_navigator.h"
#include "support/tools/tools_progress_indicator.h"
#include "test_env.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMouseEvent>

namespace gs::test {

void DevToolsTest::SetUp() {
  registerDesignEnvironment();
  time = &VirtualTime::install();
  auto& registry = Registry::instance();
  // Lazy singletons: registering a type does not create it, so the order of these lines does not
  // matter.
  registry.registerLazySingleton<ToolsNavigator>();
  registry.registerLazySingleton<ToolsFlushbar>();
  registry.registerLazySingleton<ToolsProgressIndicator>();
  registry.registerLazySingleton<ServiceAuth>();
  registry.registerLazySingleton<ServicePayloads>();
  registry.registerLazySingleton<ToolsFigma>();
  const QString assets = shippedAssetPath({});
  // QFile::copy does not create directories, so the target folder has to exist first.
  QDir().mkpath(testAssetsDir() + "/icons");
  for (const char* asset : {"icons/bug.32.svg", "build_config.json"}) {
    QFile::copy(assets + '/' + asset, testAssetsDir() + '/' + asset);
  }
  QFile shipped(assets + "/build_config.json");
  // A failed ASSERT returns from SetUp at once, leaving host null and the window unshown.
  ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
  locate<ServiceDrovikBuildConfig>()->setBuildConfig(
      BuildConfig::fromJson(parseJsonDocument(shipped.readAll())));
  host = new QWidget;
  host->setObjectName("host");
  // A child widget does not paint its palette background unless told to; with this the host shows
  // up as a grey area.
  host->setAutoFillBackground(true);
  host->setPalette(QPalette(QColor(0xf0, 0xf0, 0xf0)));
  QWidget* root = locate<ToolsProgressIndicator>()->build(host);
  // The window becomes the owner of the tree that build() returned, and TearDown deletes it from
  // there.
  root->setParent(&window);
  root->setGeometry(0, 0, 1024, 768);
  locate<ToolsNavigator>()->setHost(host);
  window.resize(1024, 768);
  window.show();
  QApplication::setActiveWindow(&window);
  // File URLs now go to opened.open() and are recorded instead of starting a file manager.
  QDesktopServices::setUrlHandler("file", &opened, "open");
}

void DevToolsTest::TearDown() {
  // The handler is global to the process while opened lives only as long as one test, so the
  // registration must not outlast it.
  QDesktopServices::unsetUrlHandler("file");
  // Only direct children are listed, since deleting one deletes its descendants too and a
  // recursive list would free them twice. Doing it here removes the widgets before the members of
  // a derived fixture are destroyed.
  qDeleteAll(window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

void DevToolsTest::enableDebugMode() {
  auto debug = locate<ServiceDrovikDebug>();
  debug->setDebugEnabled(true);
  debug->setUseInstallationSource();
}

QWidget* DevToolsTest::topPage() { return locate<ToolsNavigator>()->topPage(); }

void DevToolsTest::saveScreen(const QString& name) {
  const QString dir = qEnvironmentVariable("GS_SCREENS_DIR");
  if (dir.isEmpty()) return;
  QDir().mkpath(dir);
  QCoreApplication::processEvents();  // widgets added to shown parents appear on the next turn
  EXPECT_TRUE(window.grab().save(dir + '/' + name + ".png"));
}

namespace {
// Delivers the event synchronously, with no search for the widget under the point. The buttons
// argument is the state after the event: left while pressing or moving, none on release.
void sendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
  QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons,
                    Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}
}  // namespace

void press(QWidget* widget, QPoint at) {
  sendMouse(widget, QEvent::MouseButtonPress, at, Qt::LeftButton);
}
void moveTo(QWidget* widget, QPoint at) {
  sendMouse(widget, QEvent::MouseMove, at, Qt::LeftButton);
}
void release(QWidget* widget, QPoint at) {
  sendMouse(widget, QEvent::MouseButtonRelease, at, Qt::NoButton);
}
// Both events use the default point (5, 5), so no movement comes between them.
void pressAndRelease(QWidget* widget) {
  press(widget);
  release(widget);
}

}  // namespace gs::test
