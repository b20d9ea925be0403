#include "app/tools/tools_mapper_decimal.h"

namespace gs {

namespace {

const QChar kGroupSeparator(0x00A0);

// Digits grouped in threes from the right.
QString groupThousands(const QString& digits) {
  QString grouped;
  grouped.reserve(digits.size() + digits.size() / 3);
  for (qsizetype i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped.append(kGroupSeparator);
    grouped.append(digits[i]);
  }
  return grouped;
}

}  // namespace

QString ToolsMapperDecimal::twoAfterDot(const Decimal& value) const {
  QString text = value.toString();
  const qsizetype point = text.indexOf('.');
  if (point < 0) return text + QStringLiteral(".00");
  if (text.size() - point - 1 == 1) text.append('0');
  return text;
}

QString ToolsMapperDecimal::roundPrice_twoAfterDot(const Decimal& value) const {
  const QString text = twoAfterDot(value);
  const qsizetype point = text.indexOf('.');
  const qsizetype signLength = text.startsWith('-') ? 1 : 0;
  return text.left(signLength) + groupThousands(text.mid(signLength, point - signLength)) +
         text.mid(point);
}

QString ToolsMapperDecimal::roundPrice_optionalDot(const Decimal& value) const {
  const QString text = roundPrice_twoAfterDot(value);
  const qsizetype point = text.indexOf('.');
  return text.mid(point + 1) == QLatin1StringView("00") ? text.left(point) : text;
}

int ToolsMapperDecimal::decimalPlaces(const Decimal& value) const {
  return value.roundedHalfAwayFromZero(2).isInteger() ? 0 : 2;
}

Decimal ToolsMapperDecimal::roundByRule(const Decimal& value, RoundingRule rule) const {
  return gs::roundByRule(value, rule);
}

}  // namespace gs
