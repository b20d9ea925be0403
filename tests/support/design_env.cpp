#include "design_env.h"

#include "core/models/build_config.h"
#include "core/services/service_drovik_build_config.h"
#include "support/registry/registry.h"

namespace gs::test {

void useDesignConfig(nlohmann::ordered_json config) {
  nlohmann::ordered_json build = nlohmann::ordered_json::object();
  build["general_config"]["config"] = std::move(config);
  locate<ServiceDrovikBuildConfig>()->setBuildConfig(BuildConfig::fromJson(build));
}

}  // namespace gs::test
