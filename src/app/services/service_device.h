#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace gs {

// The device name: the stored value, or empty (the platform offers no name of its own).
class ServiceDevice {
 public:
  static inline const QString keyDeviceName = QStringLiteral("ServiceDevice.keyDeviceName");

  void init();
  QCoro::Task<QString> getDeviceName();

 private:
  std::optional<QString> deviceName_;
};

}  // namespace gs
