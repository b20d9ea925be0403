/*
 * Keeps developer switches in the key-value storage and applies them to the logger, the HTTP
 * slowdown rule and the developer icon. Getters read the storage on each call, so there is no
 * cached copy to keep in step. Setters with a runtime effect store first and then apply what is
 * stored. overlay() ties this to a screen: it queues the logger update and attaches the icon
 * straight away.
 */
#include "core/services/service_drovik_debug.h"

#include "core/services/style_switch.h"
#include "support/app/uncaught_errors.h"
#include "support/logger/log.h"
#include "support/logger/logger_setup.h"
#include "support/registry/registry.h"
#include "support/rest/request_slowdown.h"
#include "support/storage/tools_storage.h"

namespace gs {

ToolsStorage& ServiceDrovikDebug::storage() const { return *locate<ToolsStorage>(); }

bool ServiceDrovikDebug::isDebugEnabled() const {
  // The installation flag outweighs the stored value: setDebugEnabled(true) is saved, but has no
  // effect here until setUseInstallationSource() clears the flag.
  return !installationSource_ && storage().getBool(keyDebugEnabled);
}

void ServiceDrovikDebug::setDebugEnabled(bool enabled) {
  storage().putBool(keyDebugEnabled, enabled);
}

bool ServiceDrovikDebug::isUseDefaultConfig() const {
  return storage().getBool(keyUseDefaultConfig);
}

void ServiceDrovikDebug::setUseDefaultConfig(bool enabled) {
  storage().putBool(keyUseDefaultConfig, enabled);
}

bool ServiceDrovikDebug::isSavedLogsInFile() const {
  return storage().getBool(keyCachedLogsInFile);
}

QCoro::Task<> ServiceDrovikDebug::switchSavedLogsInFile() {
  const bool enabled = !isSavedLogsInFile();
  // Stored before the logger is awaited, so the choice is already saved while the switch is still
  // in progress.
  storage().putBool(keyCachedLogsInFile, enabled);
  co_await updateLogger(enabled);
}

QCoro::Task<> ServiceDrovikDebug::applySavedLogsInFile() {
  co_await updateLogger(isSavedLogsInFile());
}

bool ServiceDrovikDebug::isSlowRequests() const { return storage().getBool(keySlowRequests); }

void ServiceDrovikDebug::setSlowRequests(bool enabled) {
  storage().putBool(keySlowRequests, enabled);
  recomputeSlowRequests();
}

QString ServiceDrovikDebug::getSlowRequestsMs() const {
  return storage().getString(keySlowRequestsMs);
}

void ServiceDrovikDebug::setSlowRequestsMs(const QString& milliseconds) {
  storage().putString(keySlowRequestsMs, milliseconds);
  recomputeSlowRequests();
}

QString ServiceDrovikDebug::getSlowRequestsUrl() const {
  return storage().getString(keySlowRequestsUrl);
}

void ServiceDrovikDebug::setSlowRequestsUrl(const QString& urlFragment) {
  storage().putString(keySlowRequestsUrl, urlFragment);
  recomputeSlowRequests();
}

// Passes all three stored values together, so a setter must write its own value before calling
// this, or the old one would be applied again.
void ServiceDrovikDebug::recomputeSlowRequests() {
  RequestSlowdown::configure(isSlowRequests(), getSlowRequestsUrl(), getSlowRequestsMs());
}

DebugOverlay::Look ServiceDrovikDebug::overlayLook() {
  const QColor icon = switchSelectsBasic() ? QColor(Qt::black) : QColor(Qt::white);
  QColor background = icon;
  // The background is the icon's own colour at 12 percent opacity.
  background.setAlphaF(0.12);
  return {icon, background};
}

void ServiceDrovikDebug::openDeveloperScreen() const {
  if (opener_) {
    opener_();
  } else {
    logI(QStringLiteral("Экран разработчика не подключен"));
  }
}

// The actions look the service up when they run: the icon may outlive a registration.
DebugOverlay* ServiceDrovikDebug::overlay(QWidget* screen, DebugOverlay::PayloadSource onTap) {
  // Queued on the screen, so it runs from the event loop after overlay() has returned, and Qt
  // drops it if the screen is destroyed first. The lambda captures nothing and checks the
  // registration and the store again, since both may have changed by then.
  QMetaObject::invokeMethod(
      screen,
      [] {
        auto& registry = Registry::instance();
        if (!registry.isRegistered<ServiceDrovikDebug>() || !locate<ToolsStorage>()->isOpen()) {
          return;
        }
        runDetached(updateLogger(locate<ServiceDrovikDebug>()->isSavedLogsInFile()));
      },
      Qt::QueuedConnection);
  // A store that failed to open leaves debug mode off rather than the screen unbuilt.
  const bool enabled = storage().isOpen() && isDebugEnabled();
  return DebugOverlay::attach(
      screen, enabled, std::move(onTap),
      [] { locate<ServiceDrovikDebug>()->openDeveloperScreen(); }, overlayLook());
}

}  // namespace gs
