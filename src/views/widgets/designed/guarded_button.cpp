#include "views/widgets/designed/guarded_button.h"

#include "core/services/style_switch.h"

#include <QEvent>

#include <cmath>

namespace gs {

GuardedButton::GuardedButton(ButtonFace::LookProvider look, const QString& text, double height,
                             TapAction onTap, QWidget* parent)
    : QWidget(parent),
      face_(new ButtonFace(std::move(look))),
      haptic_(new HapticWidget(face_, this)),
      onTap_(std::move(onTap)) {
  setFixedHeight(int(std::lround(height)));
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
