#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QString>

class QPainter;

namespace gs {

// What a plain text label draws: the text in one colour, aligned in its room by Qt alignment
// flags (with Qt::TextWordWrap to wrap). Layouts are shared between labels, so a label drawn
// again or another label of the same text is not shaped anew. Qt fills the outline of every
// glyph too large for its glyph cache again on each paint: such a text is drawn once into an
// image, and the image is drawn while nothing of it changes.
class LabelTextPainter {
 public:
  struct Text {
    QString text;
    QFont font;
    int flags = 0;
    QColor color;
    bool operator==(const Text&) const = default;
  };

  void paint(QPainter& painter, const QRect& room, const Text& text);

 private:
  const QPixmap& image(const QSize& room, qreal pixelRatio, const Text& text);

  struct ImageKey {
    Text text;
    QSize room;
    qreal pixelRatio = 0;
    bool operator==(const ImageKey&) const = default;
  };
  ImageKey imageKey_;
  QPixmap image_;
};

}  // namespace gs
