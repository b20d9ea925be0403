#pragma once

#include "support/json/json_serializable_model.h"
#include "support/utils/decimal.h"

#include <QString>

namespace gs {

// How the amount due is rounded to whole currency units.
enum class RoundingRule { none, down, up };

// "None", "Down", "Up".
QString roundingRuleWireText(RoundingRule rule);
// Exact, case-sensitive match of the wire text; throws DecodeError otherwise.
RoundingRule roundingRuleFromJson(const Json& value);

// none: unchanged; down: floor; up: ceiling.
Decimal roundByRule(const Decimal& value, RoundingRule rule);

}  // namespace gs
