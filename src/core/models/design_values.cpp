#include "core/models/design_values.h"

#include "support/errors.h"

#include <cmath>

namespace gs {

std::optional<bool> asBool(const Json& value) {
  if (value.is_boolean()) return value.get<bool>();
  if (value.is_number()) {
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

namespace {

// Up to 16 hexadecimal digits; the colour is the low 32 bits read as 0xAARRGGBB.
std::optional<quint64> parseHex(const QString& digits) {
  if (digits.isEmpty() || digits.size() > 16) return std::nullopt;
  quint64 value = 0;
  for (const QChar c : digits) {
    const int digit = QStringLiteral("0123456789abcdef").indexOf(c.toLower());
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<quint64>(digit);
  }
  return value;
}

}  // namespace

std::optional<QColor> fromJson(const Json& value) {
  if (value.is_null()) return std::nullopt;
  if (!value.is_string()) throw FormatError(QStringLiteral("colour must be a text"));
  const QString text = jsonString(value);
  QString digits = text;
  if (const qsizetype hash = digits.indexOf('#'); hash >= 0) digits.remove(hash, 1);
  if (digits.size() == 6 || digits.size() == 7) digits.prepend(QStringLiteral("ff"));
  const auto number = parseHex(digits);
  if (!number) throw FormatError(QStringLiteral("colour is not hexadecimal [%1]").arg(text));
  return QColor::fromRgba(static_cast<QRgb>(*number & 0xFFFFFFFFu));
}

Json toJson(const QColor& color) {
  return ('#' + QStringLiteral("%1").arg(color.rgba(), 8, 16, QChar('0'))).toStdString();
}

}  // namespace ColorConverterNullable

namespace DoubleNullableStringConverter {

std::optional<double> fromJson(const Json& value) {
  if (value.is_number()) return value.get<double>();
  if (!value.is_string()) return std::nullopt;
  QString text = jsonString(value);
  text.remove(' ');
  bool ok = false;
  const double number = text.toDouble(&ok);
  // A non-finite number could not be written back as JSON.
  if (!ok || !std::isfinite(number)) return std::nullopt;
  return number;
}

}  // namespace DoubleNullableStringConverter

}  // namespace gs
