/*
 * Converts text style objects of the design JSON to TextStyle values, derives pixel metrics and a
 * QFont from them, and writes them back as JSON. Reading keeps letter spacing as a percentage and
 * line height as a factor; the pixel values are computed on request and are empty while no size is
 * set. Variations follow the order of the axis table, which serves both reading and writing. Line
 * height never reaches the QFont, so drawing code has to take it from the style separately.
 */
#include "core/models/text_style.h"

#include "core/models/design_values.h"
#include "support/errors.h"
#include "support/json/json_document.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace gs {

namespace {

// JSON key and variable-font axis, in the order the variations are kept.
struct AxisKey {
  const char* key;
  const char* axis;
};
constexpr AxisKey kAxes[] = {{"weight", "wght"}, {"width", "wdth"}};

// "fonts/Pragmatica-Bold.ttf" names the family "Pragmatica-Bold".
QString familyFromValue(QString value) {
  // The directory goes first, so a dot in a folder name does no harm: "v1.2/Text.ttf" gives
  // "Text". After that the first dot ends the name, so "Text.Bold.ttf" also gives "Text".
  if (const qsizetype slash = value.lastIndexOf('/'); slash >= 0) value = value.mid(slash + 1);
  if (const qsizetype dot = value.indexOf('.'); dot >= 0) value = value.left(dot);
  return value;
}

// An unset number becomes a JSON null, so its key is still written.
Json numberOrNull(const std::optional<double>& value) { return value ? Json(*value) : Json(); }

}  // namespace

std::optional<double> TextStyle::variation(const QString& axis) const {
  const auto it = std::find_if(variations.begin(), variations.end(),
                               [&](const FontVariation& v) { return v.axis == axis; });
  return it == variations.end() ? std::nullopt : std::optional<double>(it->value);
}

std::optional<double> TextStyle::letterSpacing() const {
  if (!size || !letterSpacingPercent) return std::nullopt;
  return *size * *letterSpacingPercent / 100;
}

// letterSpacing() runs on this style, not on the copy, so it still uses the old size. With size 20
// and 5 percent the spacing is 1 px; at size 40 the copy gets 1 / 40 * 100 = 2.5 percent. A new
// size of 0 leaves the percentage unset, which avoids dividing by zero. The height factor is kept,
// so the line height scales with the size.
TextStyle TextStyle::withSize(double newSize) const {
  TextStyle copy = *this;
  copy.size = newSize;
  const auto absolute = letterSpacing();
  copy.letterSpacingPercent.reset();
  if (absolute && newSize != 0) copy.letterSpacingPercent = *absolute / newSize * 100;
  return copy;
}

TextStyle TextStyle::withColor(const QColor& newColor) const {
  TextStyle copy = *this;
  copy.color = newColor;
  return copy;
}

QFont TextStyle::toFont() const {
  QFont font;
  font.setFamilies(QStringList{family} + fallbackFamilies + QStringList{kShippedFamily});
  // Outlines fitted to the pixel grid vertically only, as fontconfig has it on Linux: text is
  // as wide on every platform, so lines break and fit alike.
  font.setHintingPreference(QFont::PreferVerticalHinting);
  // QFont accepts only pixel sizes above zero: 0.3 rounds to 0 and is raised to 1. An unset, zero
  // or negative size leaves the font's default size.
  if (size && *size > 0) font.setPixelSize(std::max(1, qRound(*size)));
  if (const auto weight = variation(QStringLiteral("wght"))) {
    // Qt takes weights from 1 to 1000, so 1200 becomes 1000.
    font.setWeight(static_cast<QFont::Weight>(std::clamp(qRound(*weight), 1, 1000)));
  }
  if (const auto spacing = letterSpacing(); spacing && std::isfinite(*spacing)) {
    font.setLetterSpacing(QFont::AbsoluteSpacing, *spacing);
  }
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
  // The axes get the unrounded values, "wght" included, in addition to the rounded weight set
  // above.
  for (const FontVariation& v : variations) {
    font.setVariableAxis(QFont::Tag::fromString(v.axis).value_or(QFont::Tag()), v.value);
  }
#endif
  // Before Qt 6.7 the width axis cannot be set: QFont::setStretch would squeeze the glyphs of
  // a font without that axis instead, so "wdth" is carried but not applied there.
  return font;
}

std::optional<double> TextStyle::lineHeight() const {
  if (!size || !height) return std::nullopt;
  return *size * *height;
}

namespace TextStyleConverter {

TextStyle fromJson(const Json& value) {
  if (!value.is_object()) throw FormatError(QStringLiteral("text style must be an object"));
  const Json& family = jsonMember(value, "font_family");
  if (!family.is_string()) {
    throw FormatError(QStringLiteral("text style needs a text \"font_family\""));
  }
  TextStyle style;
  style.family = familyFromValue(jsonString(family));
  style.size = DoubleNullableStringConverter::fromJson(jsonMember(value, "size"));
  style.height = DoubleNullableStringConverter::fromJson(jsonMember(value, "height"));
  // Without a size the percentage has no base, so "letter_spacing" is ignored then.
  if (style.size) {
    style.letterSpacingPercent =
        DoubleNullableStringConverter::fromJson(jsonMember(value, "letter_spacing"));
  }
  // The fixed table order matters because operator== compares the variations element by element.
  for (const AxisKey& axis : kAxes) {
    if (const auto axisValue =
            DoubleNullableStringConverter::fromJson(jsonMember(value, axis.key))) {
      style.variations.push_back({QString::fromLatin1(axis.axis), *axisValue});
    }
  }
  return style;
}

// The colour and the fallback families are not written, so a colour set with withColor() is lost
// on a round trip. An axis without a value gets no key, unlike the null written for the size or
// height.
Json toJson(const TextStyle& style) {
  Json json = Json::object();
  json["size"] = numberOrNull(style.size);
  json["height"] = numberOrNull(style.height);
  json["font_family"] = style.family.toStdString();
  json["letter_spacing"] = numberOrNull(style.size ? style.letterSpacingPercent : std::nullopt);
  for (const AxisKey& axis : kAxes) {
    if (const auto axisValue = style.variation(QString::fromLatin1(axis.axis))) {
      json[axis.key] = *axisValue;
    }
  }
  return json;
}

}  // namespace TextStyleConverter

namespace TextStyleConverterNullable {

// Only null means "no style"; another value that is not an object still throws FormatError.
std::optional<TextStyle> fromJson(const Json& value) {
  if (value.is_null()) return std::nullopt;
  return TextStyleConverter::fromJson(value);
}

}  // namespace TextStyleConverterNullable

}  // namespace gs
