/*
 * Reads the stored name at init and answers from memory afterwards. Without a stored value, the
 * first request settles the name as empty.
 */
#include "app/services/service_device.h"

#include "support/logger/log.h"
#include "support/registry/registry.h"
#include "support/storage/tools_storage.h"

namespace gs {

void ServiceDevice::init() {
  deviceName_ = locate<ToolsStorage>()->getStringNullable(keyDeviceName);
  logI(QStringLiteral("Вызван ") + deviceName_.value_or(QStringLiteral("null")));
}

QCoro::Task<QString> ServiceDevice::getDeviceName() {
  if (!deviceName_) deviceName_ = QString();
  co_return *deviceName_;
}

}  // namespace gs
