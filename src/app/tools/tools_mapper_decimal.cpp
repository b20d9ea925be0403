/*
 * Builds price texts in layers, each method adding one step to the text of the one before: pad the
 * fraction, group the digits, drop a zero fraction.
 */
#include "app/tools/tools_mapper_decimal.h"

#include "support/tools/tools_mapper.h"

namespace gs {

QString ToolsMapperDecimal::twoAfterDot(const Decimal& value) const {
  QString text = value.toString();
  const qsizetype point = text.indexOf('.');
  if (point < 0) return text + QStringLiteral(".00");
  // Counts the digits after the point: "12.5" has 4 - 2 - 1 = 1 and gets a zero, "12.345" has 3
  // and stays.
  if (text.size() - point - 1 == 1) text.append('0');
  return text;
}

QString ToolsMapperDecimal::roundPrice_twoAfterDot(const Decimal& value) const {
  return ToolsMapper::groupDecimalText(twoAfterDot(value));
}

QString ToolsMapperDecimal::roundPrice_optionalDot(const Decimal& value) const {
  return ToolsMapper::withoutZeroFraction(roundPrice_twoAfterDot(value));
}

int ToolsMapperDecimal::decimalPlaces(const Decimal& value) const {
  // 7.004 rounds to 7.00 and gives 0; 7.005 rounds to 7.01 and gives 2.
  return value.roundedHalfAwayFromZero(2).isInteger() ? 0 : 2;
}

Decimal ToolsMapperDecimal::roundByRule(const Decimal& value, RoundingRule rule) const {
  // Without `gs::` the name would find this method and call itself without end.
  return gs::roundByRule(value, rule);
}

}  // namespace gs
