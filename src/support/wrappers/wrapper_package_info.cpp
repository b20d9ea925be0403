/*
 * Hands out the version and build number compiled into the program, once init() has stored them.
 */
#include "support/wrappers/wrapper_package_info.h"

#include "support/errors.h"

namespace gs {

QString WrapperPackageInfo::builtVersion() { return QStringLiteral(GS_VERSION); }
QString WrapperPackageInfo::builtBuildNumber() { return QStringLiteral(GS_BUILD_NUMBER); }

QCoro::Task<> WrapperPackageInfo::init() {
  info_ = Info{builtVersion(), builtBuildNumber()};
  co_return;
}

// Both getters read through here, so an early call throws StateError instead of returning an empty
// string.
const WrapperPackageInfo::Info& WrapperPackageInfo::info() const {
  if (!info_) throw StateError(QStringLiteral("WrapperPackageInfo is read before init"));
  return *info_;
}

QString WrapperPackageInfo::getVersion() const { return info().version; }
QString WrapperPackageInfo::getBuildNumber() const { return info().buildNumber; }

}  // namespace gs
