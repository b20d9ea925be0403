#pragma once

#include "app/models/rounding_rule.h"
#include "support/utils/decimal.h"

#include <QString>

namespace gs {

// The money texts the guest sees. Thousands are separated by a no-break space (U+00A0); the
// screens add the currency.
class ToolsMapperDecimal {
 public:
  // Canonical text with at least two digits after the point, never rounded: 12 -> "12.00",
  // 12.5 -> "12.50", 12.345 -> "12.345".
  QString twoAfterDot(const Decimal& value) const;
  // twoAfterDot with the integer digits grouped in threes: 1234.5 -> "1 234.50". A minus sign
  // stays in front of the groups ("-123.00", "-1 234.00").
  QString roundPrice_twoAfterDot(const Decimal& value) const;
  // roundPrice_twoAfterDot without a zero fraction: 1200 -> "1 200", 0.3 -> "0.30".
  QString roundPrice_optionalDot(const Decimal& value) const;
  // 2 when the value rounded to cents (half away from zero) has a non-zero fraction, else 0.
  int decimalPlaces(const Decimal& value) const;
  Decimal roundByRule(const Decimal& value, RoundingRule rule) const;
};

}  // namespace gs
