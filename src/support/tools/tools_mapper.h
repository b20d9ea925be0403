#pragma once

#include "support/json/json_serializable_model.h"

#include <QColor>
#include <QRegularExpression>
#include <QString>

#include <optional>

namespace gs {

// Text-to-value readers used by the JSON records and the price texts.
class ToolsMapper {
 public:
  // "#RRGGBB", "RRGGBB" (opaque), "AARRGGBB" or "#AARRGGBB"; anything else is a FormatError.
  static QColor asColor(const QString& text);
  // Numbers as they are; none for null or for text that is not a number once blanks are removed.
  static std::optional<double> asDoubleNullable(const Json& value);

  // x cut toward zero to two decimals, always written with two decimals ("2.99", "1500.00").
  static QString twoAfterDot(double x);
  // twoAfterDot with the integer digits grouped in threes by U+00A0 ("1 234 567.50").
  static QString roundPrice_twoAfterDot(double x);
  // roundPrice_twoAfterDot without a zero fraction ("1 500", "12.30").
  static QString roundPrice_optionalDot(double x);

  // Groups the digits of an integer text in threes from the right with U+00A0; a leading minus
  // sign stays attached to the first digit.
  static QString groupThousands(const QString& integerText);
  // Applies groupThousands to the part of a decimal text before its point.
  static QString groupDecimalText(const QString& decimalText);
  // Drops a fraction that is all zeros ("1500.00" -> "1500").
  static QString withoutZeroFraction(const QString& decimalText);
};

}  // namespace gs
