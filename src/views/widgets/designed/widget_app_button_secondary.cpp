/*
 * Gives GuardedButton a look with no fill whose two colours are fixed at construction, while the
 * corner radius and text style are read again at each call.
 */
#include "views/widgets/designed/widget_app_button_secondary.h"

#include "views/widgets/designed/kit_style.h"
#include "views/widgets/designed/widget_app_button.h"

namespace gs {

WidgetAppButtonSecondary::WidgetAppButtonSecondary(const QString& text, QColor borderColor,
                                                   QColor textColor, double height, TapAction onTap,
                                                   QWidget* parent)
    : GuardedButton(
          [borderColor, textColor] {
            // The enabled state is not consulted, so the provider returns the same look for a
            // disabled button.
            ButtonLook look;
            look.fill = Qt::transparent;
            look.border = borderColor;
            look.borderWidth = 1;
            look.radius = buttonCornerRadius();
            look.textColor = textColor;
            look.textStyle = WidgetAppButton::textStyle();
            return look;
          },
          text, height, std::move(onTap), parent) {}

}  // namespace gs
