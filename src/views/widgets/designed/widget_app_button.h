#pragma once

#include "views/widgets/designed/guarded_button.h"

namespace gs {

// The primary designed button: filled in the style's main colour, dimmed when disabled. A tap
// runs its action unless the button is disabled or the previous tap still runs.
class WidgetAppButton : public GuardedButton {
 public:
  static constexpr double kTextPadding = 8;

  WidgetAppButton(const QString& text, double height, TapAction onTap, QWidget* parent = nullptr);

  // A widget shown inside the right end, `rightInset` from it (the alert's countdown badge).
  void setTrailing(QWidget* trailing, double rightInset);

  // The look of the style in force.
  static ButtonLook look(bool enabled);
  // The button text style of the style in force (shared with the secondary button).
  static TextStyle textStyle();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void placeTrailing();

  QPointer<QWidget> trailing_;
  double trailingInset_ = 0;
};

}  // namespace gs
