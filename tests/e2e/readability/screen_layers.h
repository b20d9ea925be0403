#pragma once

#include <QRect>
#include <QWidget>

namespace gs::test {

// The topmost full-screen layer of `screen`: a pushed page, the payment overlay or the working
// layout; the screen itself when it has none.
QWidget* topLayer(QWidget& screen);

struct Visibility {
  QRect rect;             // in screen coordinates
  bool scrolled = false;  // a scroll area's viewport cuts it
};

// The widget's rectangle cut by every ancestor up to the screen.
Visibility visibilityOf(const QWidget& widget, const QWidget& screen);

}  // namespace gs::test
