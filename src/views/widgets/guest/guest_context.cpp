#include "views/widgets/guest/guest_context.h"

#include "app/services/service_app_context.h"
#include "support/registry/registry.h"

namespace gs {

namespace {
const Order* currentOrder() {
  const auto& payload = locate<ServiceAppContext>()->payload();
  return payload && payload->order() ? &*payload->order() : nullptr;
}
}  // namespace

Loyalty currentLoyalty() {
  const Order* order = currentOrder();
  return order ? order->loyalty() : Loyalty();
}

std::optional<Client> currentClient() {
  const Order* order = currentOrder();
  return order ? order->client() : std::nullopt;
}

bool hasContext() { return locate<ServiceAppContext>()->payload() != nullptr; }

}  // namespace gs
