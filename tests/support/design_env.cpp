/*
 * Prepares the registry for design tests and replaces the build config they use;
 * ServiceDrovikBuildConfig has to be registered before useDesignConfig() looks it up.
 */
#include "design_env.h"

#include "app/di/setup_di.h"
#include "core/models/build_config.h"
#include "core/services/service_drovik_build_config.h"
#include "support/events/tools_event_bus.h"
#include "support/registry/registry.h"
#include "support/storage/tools_storage.h"
#include "test_env.h"

namespace gs::test {

void registerDesignEnvironment() {
  auto& registry = Registry::instance();
  registry.registerLazySingleton<ToolsStorage>();
  runTask(registry.get<ToolsStorage>()->init());
  registry.registerLazySingleton<ToolsEventBus>();
  registerDesignServices();
}

void useDesignConfig(nlohmann::ordered_json config) {
  nlohmann::ordered_json build = nlohmann::ordered_json::object();
  // Indexing creates the missing "general_config" object, so the config ends up nested the way
  // BuildConfig::fromJson() is given it.
  build["general_config"]["config"] = std::move(config);
  locate<ServiceDrovikBuildConfig>()->setBuildConfig(BuildConfig::fromJson(build));
}

}  // namespace gs::test
