/*
 * Builds a designed divider, handing an absent colour or thickness on as unset; the object name
 * lets the widget be found by name.
 */
#include "views/order/order_divider.h"

#include "views/widgets/designed/widget_app_divider.h"

namespace gs {

QWidget* orderDivider(QWidget* parent, std::optional<QColor> color,
                      std::optional<double> thickness) {
  WidgetAppDivider::Options options;
  options.color = color;
  options.thickness = thickness;
  auto* divider = new WidgetAppDivider(options, parent);
  divider->setObjectName(QStringLiteral("WidgetAppDivider"));
  return divider;
}

}  // namespace gs
