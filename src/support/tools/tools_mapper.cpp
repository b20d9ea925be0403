/*
 * Reads colours and numbers from text and JSON, and formats amounts for display. A price passes
 * through text steps: twoAfterDot cuts it to two decimals, groupDecimalText puts separators into
 * the integer part, and withoutZeroFraction may drop the fraction. A malformed colour or a
 * non-finite amount throws FormatError, while an unreadable number gives an empty optional.
 */
#include "support/tools/tools_mapper.h"

#include "support/errors.h"

#include <charconv>
#include <cmath>

namespace gs {

namespace {

constexpr QChar kNoBreakSpace(0x00A0);

// Shortest text that reads back as x, without exponent.
QString shortestFixed(double x) {
  // A finite double in fixed notation takes at most about 330 characters, so the buffer is long
  // enough.
  char buffer[512];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed);
  return QString::fromLatin1(buffer, result.ptr - buffer);
}

}  // namespace

QColor ToolsMapper::asColor(const QString& text) {
  // Without alpha digits the colour is made opaque: "#336699" becomes "ff#336699", then "ff336699"
  // once the hash is removed. Seven digits without a hash grow to nine and fail the check below.
  QString hex = (text.size() == 6 || text.size() == 7) ? QStringLiteral("ff") + text : text;
  const qsizetype hash = hex.indexOf('#');
  if (hash >= 0) hex.remove(hash, 1);
  static const QRegularExpression hexDigits(QStringLiteral("^[0-9A-Fa-f]{1,8}$"));
  if (!hexDigits.match(hex).hasMatch()) {
    throw FormatError(QStringLiteral("Invalid colour: %1").arg(text));
  }
  return QColor::fromRgba(static_cast<QRgb>(hex.toUInt(nullptr, 16)));
}

std::optional<double> ToolsMapper::asDoubleNullable(const Json& value) {
  if (value.is_null()) return std::nullopt;
  if (value.is_number()) return value.get<double>();
  // A boolean, array or object is read from its dumped text, which does not parse as a number and
  // so gives none.
  QString text = value.is_string() ? QString::fromStdString(value.get<std::string>())
                                   : QString::fromStdString(value.dump());
  text.remove(QRegularExpression(QStringLiteral("\\s")));
  bool ok = false;
  const double number = text.toDouble(&ok);
  if (!ok) return std::nullopt;
  return number;
}

QString ToolsMapper::twoAfterDot(double x) {
  if (!std::isfinite(x)) throw FormatError(QStringLiteral("Not a finite amount: %1").arg(x));
  // Cutting the decimal text, not x * 100, keeps 0.29 from turning into 0.28.
  QString text = shortestFixed(x);
  qsizetype dot = text.indexOf('.');
  if (dot < 0) {
    dot = text.size();
    text += '.';
  }
  // Pads first, then cuts two places after the point: "2.5" becomes "2.500" and then "2.50", and
  // "2.999" becomes "2.99".
  text = (text + QStringLiteral("00")).left(dot + 3);
  if (text.startsWith('-') && text.toDouble() == 0) text.remove(0, 1);  // no "-0.00"
  return text;
}

QString ToolsMapper::roundPrice_twoAfterDot(double x) { return groupDecimalText(twoAfterDot(x)); }

QString ToolsMapper::roundPrice_optionalDot(double x) {
  return withoutZeroFraction(roundPrice_twoAfterDot(x));
}

QString ToolsMapper::groupThousands(const QString& integerText) {
  const bool negative = integerText.startsWith('-');
  const QString digits = negative ? integerText.mid(1) : integerText;
  QString grouped;
  for (qsizetype i = 0; i < digits.size(); ++i) {
    // A separator goes before a digit when the digits left, itself included, are a multiple of
    // three: in 1234567 that is at i = 1 and i = 4.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += kNoBreakSpace;
    grouped += digits[i];
  }
  return negative ? '-' + grouped : grouped;
}

QString ToolsMapper::groupDecimalText(const QString& decimalText) {
  const qsizetype dot = decimalText.indexOf('.');
  if (dot < 0) return groupThousands(decimalText);
  return groupThousands(decimalText.left(dot)) + decimalText.mid(dot);
}

QString ToolsMapper::withoutZeroFraction(const QString& decimalText) {
  const qsizetype dot = decimalText.indexOf('.');
  if (dot < 0) return decimalText;
  const QString fraction = decimalText.mid(dot + 1);
  // An empty fraction also counts as all zeros, so "5." becomes "5".
  if (fraction.count('0') == fraction.size()) return decimalText.left(dot);
  return decimalText;
}

}  // namespace gs
