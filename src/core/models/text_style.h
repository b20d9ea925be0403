#pragma once

#include "support/json/json_serializable_model.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace gs {

// One axis value of a variable font ("wght", "wdth").
struct FontVariation {
  QString axis;
  double value = 0;
  friend bool operator==(const FontVariation&, const FontVariation&) = default;
};

// One typography entry of the design: family, size in logical pixels, letter spacing, line
// height as a multiple of the size and the variable-font axes.
struct TextStyle {
  static constexpr const char* kFallbackFamily = "Pragmatica";
  // Where neither is installed: the typeface the display ships with on Windows and that Linux
  // has from its packages. Without it Windows falls back to a serif system font for Latin
  // letters and digits.
  static constexpr const char* kShippedFamily = "DejaVu Sans";

  QString family;
  QStringList fallbackFamilies{kFallbackFamily};
  std::optional<double> size;
  // In percent of the size, as the design writes it; set only together with a size. Kept in
  // this form so that a style is written back exactly as it was read.
  std::optional<double> letterSpacingPercent;
  std::optional<double> height;
  std::vector<FontVariation> variations;  // "wght" before "wdth"
  std::optional<QColor> color;

  std::optional<double> variation(const QString& axis) const;
  // Absolute letter spacing in pixels: size x percent / 100.
  std::optional<double> letterSpacing() const;
  // The same style at another size, with the same absolute letter spacing.
  TextStyle withSize(double newSize) const;
  TextStyle withColor(const QColor& newColor) const;

  // The font to draw with. Line height is not a font property: see lineHeight().
  QFont toFont() const;
  // Distance between two baselines in pixels, when the style sets a height.
  std::optional<double> lineHeight() const;

  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// The text style object of the design configuration.
namespace TextStyleConverter {
// FormatError when the value is not an object or has no text "font_family".
TextStyle fromJson(const Json& value);
Json toJson(const TextStyle& style);
}  // namespace TextStyleConverter

namespace TextStyleConverterNullable {
std::optional<TextStyle> fromJson(const Json& value);
}  // namespace TextStyleConverterNullable

}  // namespace gs
