#pragma once

// Checks that every decoded order context must pass, shared by the targets that decode one.
#include "app/models/app_context.h"
#include "app/tools/tools_mapper_decimal.h"

#include <cstdlib>

namespace gs::fuzz {

inline void requireThat(bool condition) {
  if (!condition) std::abort();
}

inline void exerciseMoney(const Order& order) {
  const ToolsMapperDecimal mapper;
  const Decimal exact = order.getAmountDue(RoundingRule::none);
  const Decimal down = order.getAmountDue(RoundingRule::down);
  const Decimal up = order.getAmountDue(RoundingRule::up);
  requireThat(down <= exact && exact <= up && (up - down) <= Decimal(1));
  for (const Decimal& due : {exact, down, up}) {
    requireThat(Decimal::parse(due.toStdString()) == due);
    mapper.roundPrice_optionalDot(due);
    mapper.decimalPlaces(due);
  }
  for (const OrderItem& item : order.orderItems())
    mapper.roundPrice_optionalDot(item.getTotalPrice());
  for (const Promotion& promotion : order.loyalty().promotions()) promotion.getNameTextItems(2);
}

// A decoded context survives its own round trip and its money paths.
inline void exerciseContext(const AppContext& context) {
  const Json encoded = context.toJson();
  requireThat(AppContext::fromJson(encoded).toJson() == encoded);
  encoded.dump();
  if (context.order()) exerciseMoney(*context.order());
}

}  // namespace gs::fuzz
