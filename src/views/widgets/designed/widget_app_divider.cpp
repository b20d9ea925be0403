/*
 * Fixes the widget's size across the line to thickness plus margins and paints one filled
 * rectangle inside them. Colour and thickness fall back to the style whenever they are read, but
 * the fixed size is stored, so a style change needs rebuild().
 */
#include "views/widgets/designed/widget_app_divider.h"

#include "core/services/style_switch.h"
#include "views/widgets/designed/kit_style.h"

#include <QPainter>

#include <cmath>

namespace gs {

WidgetAppDivider::WidgetAppDivider(Options options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)) {
  rebuild();
}

// An empty value returns to the style's colour. Size does not depend on colour, so a repaint is
// enough.
void WidgetAppDivider::setColor(std::optional<QColor> color) {
  options_.color = color;
  update();
}

void WidgetAppDivider::rebuild() {
  const QMarginsF& m = options_.margin;
  if (options_.vertical) {
    // Rounds up so that a thin line keeps its room: margins of 8 and 8 with thickness 0.5 give 17.
    setFixedWidth(int(std::ceil(m.left() + thickness() + m.right())));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
  } else {
    setFixedHeight(int(std::ceil(m.top() + thickness() + m.bottom())));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  update();
}

double WidgetAppDivider::thickness() const { return options_.thickness.value_or(dividerSize()); }

QColor WidgetAppDivider::color() const {
  if (options_.color) return *options_.color;
  return styleColor("basic_2", "secondary", options_.alternateColor ? "basic_3" : "basic_2");
}

void WidgetAppDivider::paintEvent(QPaintEvent*) {
  const QRectF area = QRectF(rect()).marginsRemoved(options_.margin);
  // Uses the exact thickness, since the rounded-up size can leave the area wider than the line.
  const QRectF line = options_.vertical
                          ? QRectF(area.left(), area.top(), thickness(), area.height())
                          : QRectF(area.left(), area.top(), area.width(), thickness());
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(line, color());
}

}  // namespace gs
