// Order contexts arrive from the broker as JSON text. Any text must either decode or fail with
// ContextDecodeError; a decoded context must survive its own round trip and its money paths.
#include "app/models/app_context.h"
#include "app/models/context_decode_error.h"
#include "app/tools/tools_mapper_decimal.h"

#include <cstdint>
#include <cstdlib>

namespace {

using namespace gs;

void requireThat(bool condition) {
  if (!condition) std::abort();
}

void exerciseMoney(const Order& order) {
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

void exercise(const AppContext& context) {
  const Json encoded = context.toJson();
  requireThat(AppContext::fromJson(encoded).toJson() == encoded);
  encoded.dump();
  if (context.order()) exerciseMoney(*context.order());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Json json = Json::parse(data, data + size, nullptr, false);
  if (json.is_discarded()) return 0;
  try {
    exercise(AppContext::fromJson(json));
  } catch (const ContextDecodeError&) {
    // The one expected failure; anything else escapes and stops the run.
  }
  return 0;
}
