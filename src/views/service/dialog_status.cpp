/*
 * Opens the alert that names the paired terminal and restaurant, and runs the unpairing its button
 * starts. show() builds the alert with create() and waits for its route to close; the button
 * closes that alert first and then starts unpair() as a detached task. unpair() asks a second
 * question, and only a confirmed answer clears the three services and moves on to the connect
 * dialog.
 */
#include "views/service/dialog_status.h"

#include "app/services/service_app_context.h"
#include "app/services/service_payloads.h"
#include "app/services/service_terminals.h"
#include "core/translate/app_translates.h"
#include "support/app/uncaught_errors.h"
#include "support/registry/registry.h"
#include "support/tools/tools_navigator.h"
#include "views/service/dialog_connect.h"
#include "views/service/dialog_result.h"
#include "views/service/route_names.h"
#include "views/service/widget_alert.h"
#include "views/service/widget_general_dialog.h"

namespace gs {

namespace {

// Without a payload the name is empty, so the texts built from it are trimmed.
QString restaurantName(const std::optional<RootPayload>& payload) {
  return payload ? payload->payload.terminalInfo.restaurant.name : QString();
}

QString terminalName(const std::optional<RootPayload>& payload) {
  return payload ? payload->payload.terminalInfo.terminal.name : QString();
}

// Takes the payload by value, so the coroutine keeps its own copy while it waits for the answer.
QCoro::Task<bool> confirmUnpairing(std::optional<RootPayload> payload) {
  auto* alert = WidgetAlert::question(
      toString(AppTranslates::disconnectTitle),
      withPlaceholders(toString(AppTranslates::disconnectMessage), {restaurantName(payload)})
          .trimmed(),
      toString(AppTranslates::disconnectAccept));
  auto asking = alert->open();
  co_return isDialogAccepted(co_await std::move(asking));
}

}  // namespace

WidgetAlert* DialogStatus::create(const std::optional<RootPayload>& payload) {
  WidgetAlert::Options options;
  options.message = withPlaceholders(toString(AppTranslates::connectSuccessMessage),
                                     {terminalName(payload), restaurantName(payload)})
                        .trimmed();
  options.buttonText = toString(AppTranslates::connectSuccessAction);
  // Captures nothing, because the alert has already been closed when this runs.
  options.onButtonTap = [] { runDetached(unpair()); };
  return new WidgetAlert(toString(AppTranslates::connectSuccessTitle), std::move(options));
}

QCoro::Task<> DialogStatus::show() {
  if (!WidgetGeneralDialog::canOpen(RouteNames::status)) co_return;
  auto opening = create(locate<ServicePayloads>()->pluginConnectionData())
                     ->open(true, RouteNames::status);
  co_await std::move(opening);
}

QCoro::Task<> DialogStatus::unpair() {
  if (!hasNavigatorContext()) co_return;
  auto confirming = confirmUnpairing(locate<ServicePayloads>()->pluginConnectionData());
  const bool confirmed = co_await std::move(confirming);
  // The navigator is checked again because the question may stay open for any length of time. A
  // refusal leaves all three services as they were.
  if (!confirmed || !hasNavigatorContext()) co_return;
  locate<ServicePayloads>()->clear();
  locate<ServiceTerminals>()->clear();
  locate<ServiceAppContext>()->clear();
  auto navigator = locate<ToolsNavigator>();
  // Runs before the connect dialog opens, so that dialog is not among the routes cleared.
  navigator->clearBackStack(navigator->host());
  auto pairing = DialogConnect::show(false);
  co_await std::move(pairing);
}

}  // namespace gs
