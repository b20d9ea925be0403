#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

namespace gs::test {

// A text on the screen as the guest sees it: a label's text or a text a widget paints.
struct ShownText {
  QWidget* owner = nullptr;
  QString name;  // object name, else the text
  QString text;
  QRect room;     // where the whole text needs to be, in screen coordinates
  QRect visible;  // the part of the owner its ancestors leave visible
  QColor color;   // declared colour; invalid for a label (measured from its pixels)
  QColor ground;  // what the owner paints behind the text; invalid: the pixels below;
                  // translucent: a veil over the pixels below
  QFont font;
  int pixelSize = 0;
  bool fits = true;        // the owner gives the text all the room it needs
  bool blankLine = false;  // a wrapped text laid out a whole line taller than it is
  bool label = false;
};

// The texts of the topmost full-screen layer of `screen` (a pushed page, the payment overlay
// or the working layout), fully in view. A text that a scrolled list shows only in part is
// left out: the list is meant to cut it.
QList<ShownText> shownTexts(QWidget& screen);

}  // namespace gs::test
