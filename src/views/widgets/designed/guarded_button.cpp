#include "views/widgets/designed/guarded_button.h"

#include "core/services/style_switch.h"

#include <QEvent>
#include <QFontMetricsF>

#include <algorithm>

#include <cmath>

namespace gs {

namespace {
// A button is at least this many times as tall as its text.
constexpr double kTextRoom = 1.5;
}  // namespace

GuardedButton::GuardedButton(ButtonFace::LookProvider look, const QString& text, double height,
                             TapAction onTap, QWidget* parent)
    : QWidget(parent),
      face_(new ButtonFace(look)),
      haptic_(new HapticWidget(face_, this)),
      onTap_(std::move(onTap)) {
  // The designed height is in logical pixels; on a large screen the scaled text outgrows it.
  const double textHeight = QFontMetricsF(look().textStyle.toFont()).height();
  setFixedHeight(int(std::lround(std::max(height, textHeight * kTextRoom))));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  haptic_->setOnTap([this] { return tap(); });
  setText(text);
}

void GuardedButton::setText(const QString& text) { face_->setText(toUpperCaseIfDefault(text)); }

QCoro::Task<> GuardedButton::tap() {
  if (!isEnabled()) co_return;
  auto guarded = guard_.run(onTap_);
  co_await std::move(guarded);
}

void GuardedButton::resizeEvent(QResizeEvent*) { haptic_->setGeometry(rect()); }

void GuardedButton::changeEvent(QEvent* event) {
  if (event->type() == QEvent::EnabledChange) face_->syncLook();
  QWidget::changeEvent(event);
}

}  // namespace gs
