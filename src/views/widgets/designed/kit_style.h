#pragma once

#include "core/models/style_record.h"
#include "core/models/text_style.h"

#include <QColor>
#include <QPixmap>
#include <QSize>

#include <optional>
#include <string_view>

class QSvgRenderer;

namespace gs {

enum class StyleKind { basic, classic, modern };

// The style the style switch chooses, and its resolved record.
StyleKind activeStyleKind();
const StyleRecord& activeStyle();

// The value given for the active style.
template <class T>
T byStyle(T basic, T classic, T modern) {
  switch (activeStyleKind()) {
    case StyleKind::classic:
      return classic;
    case StyleKind::modern:
      return modern;
    case StyleKind::basic:
      break;
  }
  return basic;
}

// Looks shared by the designed components. Colours and text styles are named by their key in
// each style; the active style's value is returned (a missing colour is transparent).
QColor colorOf(const StyleRecord& style, std::string_view key);
QColor styleColor(std::string_view basic, std::string_view classic, std::string_view modern);
// The text style with its size scaled by the font factor.
TextStyle styleText(std::string_view basic, std::string_view classic, std::string_view modern);

// What modal layers lay over the screen: basic plain_2 at alpha 102, classic superdark at
// 204, modern plain_1 at 102.
QColor modalBarrierColor();

// The design's button corner radius, else basic 4, classic and modern 0.
double buttonCornerRadius();

QColor withAlpha(QColor color, int alpha);
// The colour a fraction `t` (0..1) of the way from `from` to `to`, alpha included.
QColor mixColors(const QColor& from, const QColor& to, double t);
// Light when (relative luminance + 0.05)² > 0.0525.
bool isLightColor(const QColor& color);
// From this pixel size on a text counts as large, and 3:1 reads.
constexpr double kLargeTextSize = 24;
// WCAG 2 contrast ratio of two opaque colours: 1 for equal colours, 21 for black on white.
double contrastRatio(const QColor& a, const QColor& b);
// `preferred` when a text in it reads on `background` (4.5:1); otherwise whichever of the
// style's `basic_1`, `basic_3` and `plain_1` reads best there, or black or white when none of
// them reads. For texts on colours that the theme, the configuration or a photo decide.
QColor readableOn(const QColor& background, const QColor& preferred);

// The vector image drawn at `size`, tinted (source-in) with `tint` when one is given.
QPixmap renderSvg(QSvgRenderer& renderer, QSize size, std::optional<QColor> tint = std::nullopt);
// The size of a vector image `width` wide, keeping its aspect.
QSize svgSizeForWidth(const QSvgRenderer& renderer, int width);

}  // namespace gs
