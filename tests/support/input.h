#pragma once

#include <QPoint>
#include <QString>

class QWidget;

namespace gs::test {

// A press and release at `at` (widget coordinates), delivered to the widget under it.
void click(QWidget* widget, QPoint at);
// The same at the middle of `widget`.
void tap(QWidget* widget);
// A double click at `at`, delivered to the widget under it as the window system would.
void doubleClick(QWidget* widget, QPoint at);
// A finger (the left button) put down at `from` and moved to `to` in small steps, a frame of
// real time apart: Qt's kinetic scroller follows a finger on its own frame ticks. Still held.
void pressAndDrag(QWidget* widget, QPoint from, QPoint to);
// The finger lifted at `at`.
void liftFinger(QWidget* widget, QPoint at);
void pressKey(QWidget* widget, Qt::Key key);
// Types `text` into `widget` one key at a time, as a keyboard would.
void typeText(QWidget* widget, const QString& text);

}  // namespace gs::test
