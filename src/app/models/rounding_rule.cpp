/*
 * Translates rounding rules to and from their wire text and applies them to an amount. Both
 * directions and the error text read one table, so a new rule needs a row there and a case in
 * roundByRule().
 */
#include "app/models/rounding_rule.h"

#include "app/models/decode_error.h"

#include <QStringList>

#include <array>

namespace gs {

namespace {

struct WireText {
  RoundingRule rule;
  const char* text;
};

constexpr std::array<WireText, 3> kWireTexts{{
    {RoundingRule::none, "None"},
    {RoundingRule::down, "Down"},
    {RoundingRule::up, "Up"},
}};

QString supportedValues() {
  QStringList texts;
  for (const WireText& wire : kWireTexts) texts.append(QString::fromLatin1(wire.text));
  return texts.join(QStringLiteral(", "));
}

}  // namespace

QString roundingRuleWireText(RoundingRule rule) {
  for (const WireText& wire : kWireTexts) {
    if (wire.rule == rule) return QString::fromLatin1(wire.text);
  }
  return {};
}

RoundingRule roundingRuleFromJson(const Json& value) {
  if (!value.is_string()) {
    throw DecodeError(
        QStringLiteral("expected a string, got %1").arg(QLatin1StringView(value.type_name())));
  }
  // The string check above must come first, since get_ref throws the JSON library's own exception
  // on another type instead of DecodeError.
  const auto& text = value.get_ref<const std::string&>();
  for (const WireText& wire : kWireTexts) {
    if (text == wire.text) return wire.rule;
  }
  throw DecodeError(QStringLiteral("`%1` is not one of the supported values: %2")
                               .arg(QString::fromStdString(text), supportedValues()));
}

Decimal roundByRule(const Decimal& value, RoundingRule rule) {
  switch (rule) {
    case RoundingRule::none:
      return value;
    // Floor and ceiling follow the number line, not the distance from zero: -1.5 goes down to -2
    // and up to -1.
    case RoundingRule::down:
      return value.floor();
    case RoundingRule::up:
      return value.ceil();
  }
  return value;
}

}  // namespace gs
