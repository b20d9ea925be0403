/*
 * Copies the guest-related values of the current order out of the application context into a
 * plain, comparable structure.
 */
#include "views/widgets/guest/guest_context.h"

#include "app/services/service_app_context.h"
#include "support/registry/registry.h"

namespace gs {

GuestCardInputs guestCardInputs() {
  GuestCardInputs inputs;
  const auto& payload = locate<ServiceAppContext>()->payload();
  // Set before the early return, so a context without an order stays distinguishable from no
  // context at all.
  inputs.hasContext = payload != nullptr;
  if (!payload || !payload->order()) return inputs;
  const Order& order = *payload->order();
  if (const auto& client = order.client()) {
    // An identified client is marked by the name being set, even when it is an empty string.
    inputs.clientName = client->name();
    inputs.clientImageUrl = client->imageUrl();
  }
  const Loyalty& loyalty = order.loyalty();
  inputs.clientGreetingMessage = loyalty.clientGreetingMessage();
  inputs.recommendationsHeading =
      !loyalty.recommendations().isEmpty() && loyalty.promotions().isEmpty();
  inputs.bonusEarnEnabled = loyalty.bonusEarnEnabled();
  inputs.clientPointsTotal = loyalty.clientPointsTotal();
  inputs.anonymousGreetingText = loyalty.anonymousGreetingText();
  inputs.anonymousLoyaltyText = loyalty.anonymousLoyaltyText();
  inputs.anonymousQrData = loyalty.anonymousQrData();
  return inputs;
}

}  // namespace gs
