// Order contexts arrive from the broker as JSON text. Any text must either decode or fail with
// DecodeError; a decoded context must survive its own round trip and its money paths.
#include "app/models/app_context.h"
#include "app/tools/tools_mapper_decimal.h"
#include "support/json/json_document.h"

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
  try {
    exercise(AppContext::fromJson(parseJsonDocument(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)))));
  } catch (const FormatError&) {
    // Not JSON, or JSON that is no context (DecodeError): the expected failures;
    // anything else escapes and stops the run.
  }
  return 0;
}
