#include "core/services/service_drovik_debug.h"

#include "support/logger/logger_setup.h"
#include "support/registry/registry.h"
#include "support/storage/tools_storage.h"

namespace gs {

ToolsStorage& ServiceDrovikDebug::storage() const { return *locate<ToolsStorage>(); }

bool ServiceDrovikDebug::isDebugEnabled() const {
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

void ServiceDrovikDebug::recomputeSlowRequests() {
  bool whole = false;
  const qint64 milliseconds = getSlowRequestsMs().toLongLong(&whole);
  const QString fragment = getSlowRequestsUrl();
  const bool on = isSlowRequests() && !fragment.isEmpty() && whole && milliseconds > 0;
  slowRequestsUrl_ = on ? fragment : QString();
  slowRequestsMs_ = on ? milliseconds : 0;
}

}  // namespace gs
