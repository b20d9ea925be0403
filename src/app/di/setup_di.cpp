#include "app/di/setup_di.h"

#include "app/services/service_device.h"
#include "support/di/setup_support_di.h"
#include "support/registry/registry.h"
#include "support/wrappers/wrapper_package_info.h"

namespace gs {

QCoro::Task<> setupDI() {
  auto& registry = Registry::instance();
  setupSupportDI({});
  // The support library offers package information as a factory; the app keeps one instance.
  registry.unregister<WrapperPackageInfo>();
  registry.registerLazySingleton<WrapperPackageInfo>();
  registry.registerLazySingleton<ServiceDevice>();
  co_return;
}

}  // namespace gs
