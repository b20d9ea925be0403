/*
 * Runs the dependency setup and examines what the registry then hands out. Locating a type twice
 * must give the same object, so state set through one lookup is seen through the next.
 */
#include "app/di/setup_di.h"
#include "support/events/tools_event_bus.h"
#include "support/logger/logger.h"
#include "support/registry/registry.h"
#include "support/storage/tools_storage.h"
#include "support/wrappers/wrapper_package_info.h"
#include "test_env.h"

#include <gtest/gtest.h>

namespace gs {
namespace {

TEST(SetupDI, RegistersSupportToolsAndOnePackageInfo) {
  test::runTask(setupDI());
  auto& registry = Registry::instance();
  EXPECT_TRUE(registry.isRegistered<Logger>());
  EXPECT_TRUE(registry.isRegistered<ToolsStorage>());
  EXPECT_EQ(locate<ToolsEventBus>(), locate<ToolsEventBus>());
  EXPECT_EQ(locate<WrapperPackageInfo>(), locate<WrapperPackageInfo>())
      << "the support library's factory is replaced by a single instance";

  // The order matters: the version can be read only after init() has run, and asking earlier
  // throws.
  auto info = locate<WrapperPackageInfo>();
  EXPECT_THROW(info->getVersion(), StateError);
  test::runTask(info->init());
  EXPECT_FALSE(info->getVersion().isEmpty());
}

}  // namespace
}  // namespace gs
