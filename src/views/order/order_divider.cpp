#include "views/order/order_divider.h"

#include "core/services/style_switch.h"
#include "views/order/style_keys.h"

#include <QFrame>

#include <cmath>

namespace gs {

QWidget* orderDivider(QWidget* parent, std::optional<QColor> color,
                      std::optional<double> thickness) {
  auto* line = new QFrame(parent);
  line->setObjectName(QStringLiteral("WidgetAppDivider"));
  line->setFixedHeight(std::max(1, static_cast<int>(std::lround(thickness.value_or(dividerSize())))));
  line->setAutoFillBackground(true);
  QPalette palette = line->palette();
  palette.setColor(QPalette::Window, color.value_or(styleColor("basic_2", "secondary", "basic_2")));
  line->setPalette(palette);
  return line;
}

}  // namespace gs
