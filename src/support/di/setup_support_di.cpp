/*
 * Fills the registry with the support tools and finishes with the logger. The tools are lazy
 * singletons, while package info comes from a factory whose function builds a new object on each
 * call. The list of log outputs is moved into registerLogger() at the end, so it has to be
 * complete before that.
 */
#include "support/di/setup_support_di.h"

#include "support/events/tools_event_bus.h"
#include "support/figma/tools_figma.h"
#include "support/logger/logger_setup.h"
#include "support/logger/stderr_output.h"
#include "support/registry/registry.h"
#include "support/storage/tools_storage.h"
#include "support/timers/utils_timer.h"
#include "support/tools/tools_device.h"
#include "support/tools/tools_flushbar.h"
#include "support/tools/tools_mapper.h"
#include "support/tools/tools_navigator.h"
#include "support/tools/tools_progress_indicator.h"
#include "support/wrappers/wrapper_package_info.h"

namespace gs {

void setupSupportDI(std::vector<std::shared_ptr<LogOutput>> additionalListLogOutput) {
  auto& registry = Registry::instance();
  registry.registerLazySingleton<ToolsStorage>();
  registry.registerLazySingleton<ToolsNavigator>();
  registry.registerLazySingleton<ToolsDevice>();
  registry.registerLazySingleton<ToolsMapper>();
  registry.registerLazySingleton<ToolsEventBus>();
  registry.registerLazySingleton<ToolsFlushbar>();
  registry.registerLazySingleton<ToolsProgressIndicator>();
  registry.registerLazySingleton<ToolsFigma>();
  registry.registerFactory<WrapperPackageInfo>(
      [] { return std::make_shared<WrapperPackageInfo>(); });
  UtilsTimer::registerFactory();
  // The setting is read once, during setup. The stderr output goes to the front: outputs [A, B]
  // become [stderr, A, B].
  if (StderrOutput::enabledBySettings()) {
    additionalListLogOutput.insert(additionalListLogOutput.begin(),
                                   std::make_shared<StderrOutput>());
  }
  registerLogger(false, std::move(additionalListLogOutput));
}

}  // namespace gs
