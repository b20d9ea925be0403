/*
 * Converts single JSON values of the design configuration to booleans, colours and numbers, and
 * colours back to text. Flags and numbers that cannot be read come back unset, whereas a colour of
 * the wrong type throws.
 */
#include "core/models/design_values.h"

#include "support/errors.h"
#include "support/tools/tools_mapper.h"

#include <cmath>

namespace gs {

std::optional<bool> asBool(const Json& value) {
  if (value.is_boolean()) return value.get<bool>();
  if (value.is_number()) {
    // Compared as a double, so 1 and 1.0 both read as true, while 2 or 0.5 is unset.
    const double number = value.get<double>();
    if (number == 1) return true;
    if (number == 0) return false;
    return std::nullopt;
  }
  if (!value.is_string()) return std::nullopt;
  const QString text = jsonString(value).toLower();
  if (text == "true" || text == "1" || text == "yes" || text == "on") return true;
  if (text == "false" || text == "0" || text == "no" || text == "off") return false;
  return std::nullopt;
}

namespace ColorConverterNullable {

std::optional<QColor> fromJson(const Json& value) {
  if (value.is_null()) return std::nullopt;
  if (!value.is_string()) throw FormatError(QStringLiteral("colour must be a text"));
  return ToolsMapper::asColor(jsonString(value));
}

Json toJson(const QColor& color) {
  // Padding to eight digits keeps the leading zeros of the alpha: a fully transparent red is
  // written "#00ff0000".
  return ('#' + QStringLiteral("%1").arg(color.rgba(), 8, 16, QChar('0'))).toStdString();
}

}  // namespace ColorConverterNullable

namespace DoubleNullableStringConverter {

std::optional<double> fromJson(const Json& value) {
  const auto number = ToolsMapper::asDoubleNullable(value);
  // A non-finite number could not be written back as JSON.
  if (!number || !std::isfinite(*number)) return std::nullopt;
  return number;
}

}  // namespace DoubleNullableStringConverter

}  // namespace gs
