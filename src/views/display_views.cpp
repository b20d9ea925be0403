/*
 * Connects the views to the application by registering view-side implementations and supplying
 * factories for the home screen and progress dialog.
 */
#include "views/display_views.h"

#include "core/services/service_drovik_debug.h"
#include "support/app/uncaught_errors.h"
#include "support/registry/registry.h"
#include "views/debug/screen_debug.h"
#include "views/home/screen_home.h"
#include "views/service/widget_alert_presenter.h"
#include "views/service/widget_progress_dialog.h"
#include "views/widgets/designed/designed_transitions.h"

namespace gs {

void registerViewServices() {
  auto& registry = Registry::instance();
  // Lazy: the presenter is created on first use, not during registration.
  registry.registerLazySingleton<ErrorAlertPresenter>(
      [] { return std::make_shared<WidgetAlertPresenter>(); });
  registry.registerLazySingleton<NavigatorTransitions>(
      [] { return std::make_shared<DesignedTransitions>(); });
  // The debug service is located right here, so it must be registered before this function runs.
  locate<ServiceDrovikDebug>()->setDeveloperScreenOpener(
      [] { runDetached(openDeveloperScreen()); });
}

App::Views displayViews() {
  return {.home = [] { return new ScreenHome; },
          .progressDialog = [] { return new WidgetProgressDialog; },
          .registerServices = registerViewServices};
}

}  // namespace gs
