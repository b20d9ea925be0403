/*
 * Simulates mouse and key input by sending Qt events straight to widgets. The mouse helpers all go
 * through sendMouse, which looks up the receiver anew for each event, so a press and its release
 * can reach different widgets if the layout changes or the point moves in between. pressAndDrag
 * returns with the button still down, so liftFinger has to follow to end the gesture.
 */
#include "input.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace gs::test {

namespace {

// Qt's own routing: the deepest widget under the point gets the event, its parents the rest.
void sendMouse(QWidget* widget, QPoint at, QEvent::Type type, Qt::MouseButtons buttons) {
  QWidget* target = widget->childAt(at);
  if (!target) target = widget;
  const QPointF local = target->mapFrom(widget, at);
  const QPointF global = widget->mapToGlobal(at);
  QMouseEvent event(type, local, global, Qt::LeftButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

}  // namespace

void click(QWidget* widget, QPoint at) {
  sendMouse(widget, at, QEvent::MouseButtonPress, Qt::LeftButton);
  sendMouse(widget, at, QEvent::MouseButtonRelease, Qt::NoButton);
}

void tap(QWidget* widget) { click(widget, widget->rect().center()); }

void doubleClick(QWidget* widget, QPoint at) {
  click(widget, at);
  sendMouse(widget, at, QEvent::MouseButtonDblClick, Qt::LeftButton);
  sendMouse(widget, at, QEvent::MouseButtonRelease, Qt::NoButton);
}

void pressAndDrag(QWidget* widget, QPoint from, QPoint to) {
  constexpr int kSteps = 20;
  constexpr int kFrameMs = 20;
  sendMouse(widget, from, QEvent::MouseButtonPress, Qt::LeftButton);
  for (int step = 1; step <= kSteps; ++step) {
    // A 100-pixel drag moves 5 pixels a step and step 20 lands exactly on `to`; multiplying before
    // dividing leaves one rounding per point.
    sendMouse(widget, from + (to - from) * step / kSteps, QEvent::MouseMove, Qt::LeftButton);
    QElapsedTimer frame;
    frame.start();
    while (frame.elapsed() < kFrameMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
}

void liftFinger(QWidget* widget, QPoint at) {
  sendMouse(widget, at, QEvent::MouseButtonRelease, Qt::NoButton);
}

void pressKey(QWidget* widget, Qt::Key key) {
  QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

void typeText(QWidget* widget, const QString& text) {
  for (const QChar c : text) {
    // Qt's key codes for Latin letters are the capitals: 'a' goes out as key 0x41 with the text
    // "a".
    QKeyEvent event(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &event);
  }
}

}  // namespace gs::test
