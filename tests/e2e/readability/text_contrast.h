#pragma once

#include "shown_texts.h"

#include <QList>
#include <QWidget>

namespace gs::test {

struct MeasuredContrast {
  double ratio = 1;
  QColor text;
  QColor ground;
};

// The WCAG contrast of each text against what lies right behind it, in the order of `texts`.
// A text whose owner names the colour it paints behind it is measured from the two colours.
// Every other text is measured from two grabs of the screen, one as shown and one with those
// texts made invisible (their owners keep their place in the layout):
// - the pixels that differ between the grabs are the glyphs, so no colour of an anti-aliased
//   edge decides which pixels count as text;
// - the text's colour is read where the glyphs cover pixels fully, the tenth of the glyph
//   pixels that differ most from the ground;
// - the ground is the second grab at each glyph pixel, exactly what the text hides, so a text
//   over a photo or a gradient is measured against what is behind each of its glyphs;
// - the ratio reported is the one that nine in ten glyph pixels reach or beat.
// A text whose hiding changes no pixel cannot be told from its ground: ratio 1.
QList<MeasuredContrast> measureContrast(QWidget& screen, const QList<ShownText>& texts);

}  // namespace gs::test
