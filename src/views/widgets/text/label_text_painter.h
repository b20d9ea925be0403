#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QPainter;

namespace gs {

// What a plain text label draws: the text in one colour, aligned in its room by Qt alignment
// flags (with Qt::TextWordWrap to wrap).
struct LabelText {
  QString text;
  QFont font;
  int flags = 0;
  QColor color;
};

// Draws a label's text. Layouts are shared between labels, so a label drawn again or another
// label of the same text is not shaped anew. Qt fills the outline of every glyph larger than
// its glyph cache takes on each paint, a counting total's on every frame of the count: such
// glyphs are drawn once into images kept by glyph, font and colour, and those are drawn.
void paintLabelText(QPainter& painter, const QRect& room, const LabelText& text);

}  // namespace gs
