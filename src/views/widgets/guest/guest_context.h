#pragma once

#include "app/models/client.h"
#include "app/models/loyalty.h"

#include <optional>

namespace gs {

// The current order's loyalty data, all defaults without a context or an order.
Loyalty currentLoyalty();
// The current order's client, none without one.
std::optional<Client> currentClient();
// Whether a context is held at all.
bool hasContext();

}  // namespace gs
