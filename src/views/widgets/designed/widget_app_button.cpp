/*
 * Computes the look of the filled button and keeps an optional trailing widget at its right end.
 * The base class gets a provider that reads the enabled state at each call, and it syncs the face
 * when that state changes.
 */
#include "views/widgets/designed/widget_app_button.h"

#include "core/services/style_switch.h"
#include "views/widgets/designed/kit_style.h"

namespace gs {

namespace {

QColor primaryTextColor(bool enabled) {
  if (const auto fixed = currentDesignConfig().buttonPrimaryTextColor()) return *fixed;
  return styleColor(enabled ? "basic_1" : "basic_2", "basic_3", isDark() ? "basic_1" : "basic_3");
}

}  // namespace

// The base constructor already calls the provider to measure the text, before this class's members
// exist, so the provider must not use them.
WidgetAppButton::WidgetAppButton(const QString& text, double height, TapAction onTap,
                                 QWidget* parent)
    : GuardedButton([this] { return look(isEnabled()); }, text, height, std::move(onTap), parent) {
  face()->setObjectName(QStringLiteral("entrance"));
  face()->setHorizontalPadding(kTextPadding);
}

ButtonLook WidgetAppButton::look(bool enabled) {
  ButtonLook look;
  look.fill = enabled ? styleColor("general", "general", "secondary")
                      : styleColor("basic_1", "secondary", "dark_1");
  look.border = look.fill;
  look.borderWidth = dividerSize();
  look.radius = buttonCornerRadius();
  // A text colour fixed by the configuration is replaced too when it does not read on the fill.
  look.textColor = readableOn(look.fill, primaryTextColor(enabled));
  look.textStyle = textStyle();
  if (!enabled && isModern())
    look.cover = withAlpha(styleColor("plain_1", "plain_1", "plain_1"), 26);
  return look;
}

TextStyle WidgetAppButton::textStyle() { return styleText("medium", "small_2", "medium"); }

void WidgetAppButton::setTrailing(QWidget* trailing, double rightInset) {
  // The previous widget is deleted here; passing null just removes it.
  if (trailing_) trailing_->deleteLater();
  trailing_ = trailing;
  trailingInset_ = rightInset;
  if (!trailing_) return;
  trailing_->setParent(this);
  // Lets clicks on the trailing widget reach the press feedback beneath it.
  trailing_->setAttribute(Qt::WA_TransparentForMouseEvents);
  trailing_->show();
  placeTrailing();
}

void WidgetAppButton::resizeEvent(QResizeEvent* event) {
  GuardedButton::resizeEvent(event);
  placeTrailing();
}

void WidgetAppButton::placeTrailing() {
  if (!trailing_) return;
  trailing_->adjustSize();
  const QSize size = trailing_->sizeHint();
  // In a button 300 wide, a widget 20 wide with inset 8 starts at x = 272.
  trailing_->setGeometry(width() - int(trailingInset_) - size.width(),
                         (height() - size.height()) / 2, size.width(), size.height());
  trailing_->raise();
}

}  // namespace gs
