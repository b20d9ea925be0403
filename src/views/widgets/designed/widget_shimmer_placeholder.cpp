/*
 * Paints a loading block as one horizontal gradient whose position follows a repeating animation.
 * Each tick requests a repaint, and the animation runs only between the show and hide events. Both
 * colours are translucent, so what lies behind the block shows through.
 */
#include "views/widgets/designed/widget_shimmer_placeholder.h"

#include "views/widgets/designed/kit_style.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>

namespace gs {

namespace {
constexpr double kBand = 0.3;  // width of the light band, as a part of the block's width
}

WidgetShimmerPlaceholder::WidgetShimmerPlaceholder(QWidget* parent)
    : QWidget(parent), sweep_(kSweep, [this](double) { update(); }) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

WidgetShimmerPlaceholder::WidgetShimmerPlaceholder(double height, QWidget* parent)
    : WidgetShimmerPlaceholder(parent) {
  setFixedHeight(int(std::lround(height)));
  // Replaces the expanding vertical policy set by the constructor it delegates to; the width still
  // expands.
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

WidgetShimmerPlaceholder* WidgetShimmerPlaceholder::filling(QWidget* parent) {
  return new WidgetShimmerPlaceholder(parent);
}

QColor WidgetShimmerPlaceholder::baseColor() const {
  return withAlpha(styleColor("basic_2", "basic_2", "basic_2"), 77);
}

QColor WidgetShimmerPlaceholder::highlightColor() const {
  return withAlpha(styleColor("basic_2", "basic_2", "basic_2"), 153);
}

void WidgetShimmerPlaceholder::showEvent(QShowEvent*) { sweep_.repeat(); }

void WidgetShimmerPlaceholder::hideEvent(QHideEvent*) { sweep_.stop(); }

void WidgetShimmerPlaceholder::paintEvent(QPaintEvent*) {
  // The band enters from the left edge and leaves past the right one.
  const double centre = -kBand + (1 + 2 * kBand) * sweep_.value();
  QLinearGradient gradient((centre - kBand / 2) * width(), 0, (centre + kBand / 2) * width(), 0);
  gradient.setColorAt(0, baseColor());
  gradient.setColorAt(0.5, highlightColor());
  gradient.setColorAt(1, baseColor());
  QPainter painter(this);
  painter.fillRect(rect(), gradient);
}

}  // namespace gs
