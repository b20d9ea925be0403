/*
 * Turns a mouse release inside the widget into a press animation followed by the tap action. The
 * release handler starts tap() detached. tap() only moves press_, whose listener lays the child
 * out again at each step, so the shrink is real geometry and not a paint effect.
 */
#include "views/widgets/designed/haptic_widget.h"

#include "support/app/uncaught_errors.h"

#include <QMouseEvent>

namespace gs {

QCoro::Task<> runTapAction(TapAction action) {
  auto running = action();
  co_await std::move(running);
}

HapticWidget::HapticWidget(QWidget* child, QWidget* parent)
    : QWidget(parent), child_(child), press_(kPressDuration, [this](double) { layoutChild(); }) {
  child_->setParent(this);
}

QCoro::Task<> HapticWidget::tap() {
  // The widget may be destroyed during the wait, so no member may be touched afterwards until this
  // pointer is checked.
  QPointer<HapticWidget> self(this);
  press_.animateTo(kPressDepth);
  auto pressed = delay(kPressDuration);
  co_await std::move(pressed);
  if (!self) co_return;
  // A desktop has no haptic engine: the press animation is all the feedback there is.
  press_.animateTo(0);
  if (!onTap_) co_return;
  auto running = runTapAction(onTap_);
  co_await std::move(running);
}

void HapticWidget::resizeEvent(QResizeEvent*) { layoutChild(); }

void HapticWidget::mousePressEvent(QMouseEvent* event) {
  event->accept();
  if (onTapDown_) onTapDown_();
}

void HapticWidget::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (onTapUp_) onTapUp_();
  if (rect().contains(event->position().toPoint())) runDetached(tap());
}

void HapticWidget::layoutChild() {
  if (!child_) return;
  // At full depth a 200x40 widget gives its child 190x38, placed at (5, 1).
  const double scale = 1.0 - press_.value();
  const QSizeF size = QSizeF(this->size()) * scale;
  const QPointF topLeft = QRectF(rect()).center() - QPointF(size.width(), size.height()) / 2;
  child_->setGeometry(QRectF(topLeft, size).toRect());
}

}  // namespace gs
