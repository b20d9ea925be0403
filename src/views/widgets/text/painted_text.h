#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>

namespace gs {

// A text that a widget draws itself instead of through a label, as the guest sees it.
struct PaintedText {
  QString text;  // as drawn: cut with an ellipsis where the design cuts it
  QRectF box;    // the room it is drawn in, in the widget's coordinates
  QColor color;
  // What the widget paints right behind the text; invalid when the text lies over whatever is
  // below the widget (a banner, a photo), translucent when it veils that.
  QColor ground;
  QFont font;
  bool fits = true;   // the drawn text needs no more room than the box gives it
  QString role = {};  // what the text is ("modifierName") where the widget draws several kinds
};

// A widget that draws texts itself tells which, so that they can be checked like labels.
class PaintedTextSource {
 public:
  virtual QList<PaintedText> paintedTexts() const = 0;

 protected:
  ~PaintedTextSource() = default;
};

}  // namespace gs
