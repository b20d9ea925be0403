#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace gs::test {

// One part of the screen a guest (or staff) must see whole: a card, a panel, a bar.
struct ComponentBox {
  QWidget* widget = nullptr;
  QString name;   // object name
  QRect rect;     // the whole widget, in screen coordinates
  QRect visible;  // the part its ancestors leave visible
};

// The visible component boxes of the topmost full-screen layer of `screen`. Boxes that a
// scrolled list cuts by design (order lines) are not components.
QList<ComponentBox> componentBoxes(QWidget& screen);

// What is wrong with the boxes' geometry: a box outside the window or cut by its parent, and
// two boxes of which neither holds the other drawn over each other.
QStringList boxProblems(const QList<ComponentBox>& boxes, const QRect& window);

}  // namespace gs::test
