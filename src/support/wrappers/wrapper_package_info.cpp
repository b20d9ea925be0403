#include "support/wrappers/wrapper_package_info.h"

#include "support/errors.h"

namespace gs {

QCoro::Task<> WrapperPackageInfo::init() {
  info_ = Info{QStringLiteral(GS_VERSION), QStringLiteral(GS_BUILD_NUMBER)};
  co_return;
}

const WrapperPackageInfo::Info& WrapperPackageInfo::info() const {
  if (!info_) throw StateError(QStringLiteral("WrapperPackageInfo is read before init"));
  return *info_;
}

QString WrapperPackageInfo::getVersion() const { return info().version; }
QString WrapperPackageInfo::getBuildNumber() const { return info().buildNumber; }

}  // namespace gs
