/*
 * Writes a double in its shortest form, adding ".0" unless a point, exponent, infinity or NaN
 * shows.
 */
#include "views/order/style_keys.h"

#include <QLocale>

namespace gs {

QString realText(double value) {
  QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
  if (!text.contains('.') && !text.contains('e') && !text.contains("inf") && !text.contains("nan")) {
    text += QStringLiteral(".0");
  }
  return text;
}

}  // namespace gs
