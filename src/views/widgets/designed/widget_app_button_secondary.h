#pragma once

#include "views/widgets/designed/guarded_button.h"

namespace gs {

// The outlined designed button: a 1-wide border and text in the caller's colours.
class WidgetAppButtonSecondary : public GuardedButton {
 public:
  WidgetAppButtonSecondary(const QString& text, QColor borderColor, QColor textColor, double height,
                           TapAction onTap, QWidget* parent = nullptr);
};

}  // namespace gs
