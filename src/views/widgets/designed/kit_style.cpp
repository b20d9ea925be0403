/*
 * Resolves colours, text styles and radii for the style in force, and holds the colour arithmetic
 * and SVG drawing that go with them. A lookup picks the active record through configSwitch and the
 * matching key through byStyle. Nothing is cached here, so a caller sees a changed style only when
 * it asks again.
 */
#include "views/widgets/designed/kit_style.h"

#include "core/services/style_switch.h"

#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

namespace gs {

namespace {

// Undoes the sRGB curve for one 0..255 channel, giving the linear 0..1 value that luminance is
// summed from.
double channel(int value) {
  const double c = value / 255.0;
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

StyleKind activeStyleKind() {
  return configSwitch([](const DesignConfigBasic&) { return StyleKind::basic; },
                      [](const DesignConfigClassic&) { return StyleKind::classic; },
                      [](const DesignConfigModern&) { return StyleKind::modern; });
}

const StyleRecord& activeStyle() {
  // The lambdas name their return type because deduction would drop the reference and return a
  // copy.
  return configSwitch([](const DesignConfigBasic& s) -> const StyleRecord& { return s; },
                      [](const DesignConfigClassic& s) -> const StyleRecord& { return s; },
                      [](const DesignConfigModern& s) -> const StyleRecord& { return s; });
}

QColor colorOf(const StyleRecord& style, std::string_view key) {
  return style.color(key).value_or(QColor(Qt::transparent));
}

QColor styleColor(std::string_view basic, std::string_view classic, std::string_view modern) {
  return colorOf(activeStyle(), byStyle(basic, classic, modern));
}

TextStyle styleText(std::string_view basic, std::string_view classic, std::string_view modern) {
  const std::optional<TextStyle> style = activeStyle().textStyle(byStyle(basic, classic, modern));
  // An unknown key yields a default TextStyle, which is scaled like any other.
  return scaledTextStyle(style.value_or(TextStyle()));
}

QColor modalBarrierColor() {
  return withAlpha(styleColor("plain_2", "superdark", "plain_1"), byStyle(102, 204, 102));
}

double buttonCornerRadius() {
  return currentDesignConfig().buttonBorderRadius().value_or(byStyle(4.0, 0.0, 0.0));
}

QColor withAlpha(QColor color, int alpha) {
  color.setAlpha(alpha);
  return color;
}

QColor mixColors(const QColor& from, const QColor& to, double t) {
  // Rounds to the nearest step: 0 to 255 at 0.25 is 63.75, so 64. `t` is not clamped.
  const auto mix = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
  return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()),
                mix(from.blue(), to.blue()), mix(from.alpha(), to.alpha()));
}

namespace {

double relativeLuminance(const QColor& color) {
  return 0.2126 * channel(color.red()) + 0.7152 * channel(color.green()) +
         0.0722 * channel(color.blue());
}

}  // namespace

bool isLightColor(const QColor& color) {
  const double luminance = relativeLuminance(color);
  // 0.0525 is 1.05 * 0.05, so this holds exactly when black contrasts with the colour more than
  // white does, at a luminance above about 0.179.
  return (luminance + 0.05) * (luminance + 0.05) > 0.0525;
}

double contrastRatio(const QColor& a, const QColor& b) {
  const double first = relativeLuminance(a);
  const double second = relativeLuminance(b);
  return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QColor readableOn(const QColor& background, const QColor& preferred) {
  constexpr double kBodyText = 4.5;
  if (contrastRatio(preferred, background) >= kBodyText) return preferred;
  QColor best = preferred;
  const auto consider = [&](const QColor& candidate) {
    // The comparison is strict, so on a tie the earlier candidate stays, `preferred` first.
    if (contrastRatio(candidate, background) > contrastRatio(best, background)) best = candidate;
  };
  for (const char* key : {"basic_1", "basic_3", "plain_1"}) consider(styleColor(key, key, key));
  // On a middle tone that none of them reads on, only black or white does.
  if (contrastRatio(best, background) < kBodyText) {
    // One of the two is sure to pass: even at the worst luminance, about 0.179, both reach roughly
    // 4.58.
    consider(Qt::black);
    consider(Qt::white);
  }
  return best;
}

QPixmap renderSvg(QSvgRenderer& renderer, QSize size, std::optional<QColor> tint) {
  QPixmap pixmap(size);
  // A new pixmap has undefined content, and the tint below depends on the alpha left around the
  // drawing.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  renderer.render(&painter);
  if (tint) {
    // Replaces the colour of what was drawn but keeps its alpha, so soft edges survive.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), *tint);
  }
  return pixmap;
}

QSize svgSizeForWidth(const QSvgRenderer& renderer, int width) {
  const QSizeF natural = renderer.defaultSize();
  // An image without a usable size becomes a square, which also avoids dividing by zero. Otherwise
  // a 24x12 image at width 48 is 48x24.
  if (natural.isEmpty()) return QSize(width, width);
  return QSize(width, int(std::lround(width * natural.height() / natural.width())));
}

}  // namespace gs
