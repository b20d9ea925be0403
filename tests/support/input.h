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
void pressKey(QWidget* widget, Qt::Key key);
// Types `text` into `widget` one key at a time, as a keyboard would.
void typeText(QWidget* widget, const QString& text);

}  // namespace gs::test
