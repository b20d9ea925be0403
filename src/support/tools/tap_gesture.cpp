/*
 * Turns the left-button press, move and release events of one widget into a tap, a long press or a
 * drag start. A press arms a timer; whichever comes first, the timer, a move past the slop or the
 * release, clears pressed_, so one press leads to at most one action.
 */
#include "support/tools/tap_gesture.h"

#include <QMouseEvent>
#include <QWidget>

namespace gs {

TapGesture::TapGesture(QWidget* widget, Actions actions)
    : QObject(widget), actions_(std::move(actions)) {
  widget->installEventFilter(this);
}

TapGesture* TapGesture::attach(QWidget* widget, Action tap, Action longPress, Action dragStart) {
  return new TapGesture(widget, {std::move(tap), std::move(longPress), std::move(dragStart)});
}

// Actions run from a copy: one may delete the widget, and this gesture with it.
void TapGesture::run(Action action) {
  if (action) action();
}

void TapGesture::onLongPress() {
  pressed_ = false;
  run(actions_.longPress);
}

bool TapGesture::eventFilter(QObject*, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) return false;
      pressed_ = true;
      pressedAt_ = mouse->globalPosition();
      pressTimer_ = scheduler().singleShot(kLongPress, [this] { onLongPress(); });
      return true;
    }
    case QEvent::MouseMove: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      // The distance is the sum of both axes: 10 right and 9 down make 19 and start the drag,
      // while 10 and 8 make 18 and still count as holding.
      if (!pressed_ || (mouse->globalPosition() - pressedAt_).manhattanLength() <= kTouchSlop) {
        return false;
      }
      pressed_ = false;
      pressTimer_.reset();
      run(actions_.dragStart);
      return true;
    }
    case QEvent::MouseButtonRelease: {
      pressTimer_.reset();
      // After a long press or a drag start pressed_ is already false, so the release is consumed
      // without a tap.
      if (!std::exchange(pressed_, false)) return true;
      run(actions_.tap);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace gs
