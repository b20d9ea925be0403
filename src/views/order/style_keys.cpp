#include "views/order/style_keys.h"

#include "core/services/style_switch.h"

#include <QLocale>

namespace gs {

namespace {

template <class Record>
QColor colorOf(const Record& record, const char* key) {
  return record.color(key).value_or(QColor());
}

template <class Record>
TextStyle textOf(const Record& record, const char* key) {
  if (auto style = record.textStyle(key)) return *style;
  return TextStyle();
}

}  // namespace

QColor styleColor(const char* basic, const char* classic, const char* modern) {
  return configSwitch([&](const DesignConfigBasic& r) { return colorOf(r, basic); },
                      [&](const DesignConfigClassic& r) { return colorOf(r, classic); },
                      [&](const DesignConfigModern& r) { return colorOf(r, modern); });
}

TextStyle styleText(const char* basic, const char* classic, const char* modern) {
  return textSwitch([&](const DesignConfigBasic& r) { return textOf(r, basic); },
                    [&](const DesignConfigClassic& r) { return textOf(r, classic); },
                    [&](const DesignConfigModern& r) { return textOf(r, modern); });
}

QString realText(double value) {
  QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
  if (!text.contains('.') && !text.contains('e') && !text.contains("inf") && !text.contains("nan")) {
    text += QStringLiteral(".0");
  }
  return text;
}

}  // namespace gs
