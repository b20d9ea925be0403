/*
 * Fills the registry with the application's services during the boot. The entries are lazy: a
 * service is built when it is first located, so a factory may name one that is registered further
 * down. Order still counts at the end, since shutdown disposes services in reverse order of
 * registration. setupDI() awaits nothing and runs through in one go.
 */
#include "app/di/setup_di.h"

#include "app/amqp/amqp_service.h"
#include "app/api/auth_rest_client.h"
#include "app/api/payloads_rest_client.h"
#include "app/api/terminals_rest_client.h"
#include "app/services/log_sender_output.h"
#include "app/services/service_app_context.h"
#include "app/services/service_assets.h"
#include "app/services/service_auth.h"
#include "app/services/service_connection_health.h"
#include "app/services/service_dish_images.h"
#include "app/services/service_display_scale.h"
#include "app/services/service_log_sender.h"
#include "app/services/service_payloads.h"
#include "app/services/service_rabbit.h"
#include "app/services/service_reconnect_manager.h"
#include "app/services/service_terminals.h"
#include "core/services/service_drovik_base_url.h"
#include "core/services/service_drovik_build_config.h"
#include "core/services/service_drovik_debug.h"
#include "core/services/service_drovik_design.h"
#include "core/translate/translate.h"
#include "core/translate/translator_service.h"
#include "app/services/service_device.h"
#include "support/app/uncaught_errors.h"
#include "support/di/setup_support_di.h"
#include "support/registry/registry.h"
#include "support/wrappers/wrapper_package_info.h"

namespace gs {

// An ordinary function rather than a coroutine, so code that needs the views' services without the
// broker or REST clients can call it alone; setupDI() includes it.
void registerDesignServices() {
  auto& registry = Registry::instance();
  registry.registerLazySingleton<TranslatorService>();
  registry.registerLazySingleton<Translate>();
  registry.registerLazySingleton<ServiceDrovikBuildConfig>();
  registry.registerLazySingleton<ServiceDrovikDesign>();
  registry.registerLazySingleton<ServiceDrovikDebug>();
  registry.registerLazySingleton<ServiceDrovikBaseUrl>();
  registry.registerLazySingleton<ServiceAssets>();
  registerServiceDisplayScale();
}

QCoro::Task<> setupDI() {
  auto& registry = Registry::instance();
  registry.registerLazySingleton<ServiceLogSender>();
  // Has to run before the unregister below, which removes one of the entries made here.
  setupSupportDI({std::make_shared<LogSenderOutput>()});
  // The support library offers package information as a factory; the app keeps one instance.
  registry.unregister<WrapperPackageInfo>();
  registry.registerLazySingleton<WrapperPackageInfo>();
  registerDesignServices();
  registry.registerLazySingleton<BaseCacheManager>([] {
    auto cache = std::make_shared<BaseCacheManager>();
    // The health service is looked up when an input is rejected, not when the cache is built, so
    // creating the cache does not create that service as well.
    cache->setRejectionListener([](const QString& reason) {
      locate<ServiceConnectionHealth>()->markInputRejected(reason);
    });
    return cache;
  });
  // Building this service also builds the cache manager if nobody has used it yet; both arguments
  // must be registered by the first use, not by this line.
  registry.registerLazySingleton<ServiceDishImages>([] {
    return std::make_shared<ServiceDishImages>(locate<BaseCacheManager>(),
                                               locate<ToolsEventBus>());
  });
  registry.registerLazySingleton<ServiceAuth>();
  registry.registerLazySingleton<ServicePayloads>();
  registry.registerLazySingleton<ServiceTerminals>();
  registry.registerLazySingleton<ServiceConnectionHealth>();
  registry.registerLazySingleton<ServiceReconnectManager>();
  registry.registerLazySingleton<AmqpService>();
  registry.registerLazySingleton<ServiceRabbit>();
  registerOrderContextServices();
  registry.registerLazySingleton<ServiceDevice>();
  registry.registerLazySingleton<AuthRestClient>();
  registry.registerLazySingleton<PayloadsRestClient>();
  registry.registerLazySingleton<TerminalsRestClient>();
  // With nothing to await, this statement is what makes the function a coroutine and gives the
  // caller its task.
  co_return;
}

}  // namespace gs
