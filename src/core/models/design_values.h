#pragma once

#include "support/json/json_serializable_model.h"

#include <QColor>
#include <QString>

#include <optional>

namespace gs {

// Reads the flag encoding of the design configuration: booleans as they are, the numbers 1 and
// 0, and the words true/1/yes/on and false/0/no/off in any letter case. Anything else is unset.
std::optional<bool> asBool(const Json& value);

// Colours of the design configuration: "#RRGGBB", "RRGGBB" and "#AARRGGBB" texts.
namespace ColorConverterNullable {
// Unset for null; FormatError for a value that is not a hexadecimal text.
std::optional<QColor> fromJson(const Json& value);
// "#aarrggbb" in lower case.
Json toJson(const QColor& color);
}  // namespace ColorConverterNullable

// Numbers that may also come as text ("12 .5"); anything unreadable is unset, never an error.
namespace DoubleNullableStringConverter {
std::optional<double> fromJson(const Json& value);
}  // namespace DoubleNullableStringConverter

// The UTF-8 text of a JSON string value.
inline QString jsonString(const Json& value) {
  return QString::fromStdString(value.get_ref<const std::string&>());
}

}  // namespace gs
