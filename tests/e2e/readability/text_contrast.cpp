/*
 * Gives each text a ratio, either straight from two declared colours or by comparing two grabs of
 * the screen. The grabs are taken once for the whole list, before any text is measured, so the
 * screen must look the same in both apart from the hidden owners. Hiding an owner also removes the
 * boxes it paints, which is why a text skips its owner's other boxes and has its own veil mixed
 * back in.
 */
#include "text_contrast.h"

#include "contrast.h"

#include <QGraphicsOpacityEffect>
#include <QImage>

#include <algorithm>
#include <set>

namespace gs::test {

namespace {

// Smaller differences are compression of the grab, not ink.
constexpr int kInkThreshold = 24;

// Sums the three channels, from 0 to 765. A grey shifted by 8 per channel gives 24, which is not
// yet ink; a shift of 9 gives 27, which is.
int difference(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
         std::abs(qBlue(a) - qBlue(b));
}

// The owners whose texts are measured from pixels, hidden together for the second grab.
QImage grabWithout(QWidget& screen, const std::set<QWidget*>& owners) {
  for (QWidget* owner : owners) {
    // The widget takes ownership of the effect, and setting a null effect after the grab deletes
    // it.
    auto* invisible = new QGraphicsOpacityEffect;
    invisible->setOpacity(0);
    owner->setGraphicsEffect(invisible);
  }
  const QImage image = screen.grab().toImage().convertToFormat(QImage::Format_RGB32);
  for (QWidget* owner : owners) owner->setGraphicsEffect(nullptr);
  return image;
}

// Validity is checked first because an invalid QColor also reports an alpha of 255.
bool isOpaque(const QColor& ground) { return ground.isValid() && ground.alpha() == 255; }

// Boxes that the owner paints itself behind some of its texts: the rest of its texts is
// measured away from them.
QList<QRect> paintedGrounds(const QList<ShownText>& texts, const QWidget* owner,
                            const ShownText& measured) {
  QList<QRect> boxes;
  for (const ShownText& text : texts) {
    // The measured text is recognised by its address, so it must be an element of `texts` and not
    // a copy.
    if (text.owner == owner && text.ground.isValid() && &text != &measured) {
      boxes.append(text.room);
    }
  }
  return boxes;
}

// The pixel below as the guest sees it through the owner's translucent veil.
QRgb throughVeil(QRgb below, const QColor& veil) {
  // A half-opaque black veil over a channel of 200 gives about 100.
  const double a = veil.alphaF();
  const auto mix = [a](int top, int bottom) { return qRound(top * a + bottom * (1 - a)); };
  return qRgb(mix(veil.red(), qRed(below)), mix(veil.green(), qGreen(below)),
              mix(veil.blue(), qBlue(below)));
}

// Needs at least one pixel. Each channel is taken separately, so the result may be a colour that
// no single pixel has; of 10, 20, 30 and 40 it picks 30.
QColor medianColor(std::vector<QRgb> pixels) {
  const auto channel = [&pixels](int (*read)(QRgb)) {
    std::vector<int> values;
    values.reserve(pixels.size());
    for (QRgb pixel : pixels) values.push_back(read(pixel));
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
  };
  return QColor(channel(qRed), channel(qGreen), channel(qBlue));
}

MeasuredContrast fromPixels(const QImage& shown, const QImage& hidden, const QRect& area,
                            const QList<QRect>& excluded, const QColor& veil) {
  struct Glyph {
    QRgb ink;
    QRgb ground;
    int strength;
  };
  std::vector<Glyph> glyphs;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QPoint point(x, y);
      if (std::any_of(excluded.begin(), excluded.end(),
                      [&point](const QRect& box) { return box.contains(point); })) {
        continue;
      }
      const QRgb ink = shown.pixel(point);
      const QRgb ground =
          veil.isValid() ? throughVeil(hidden.pixel(point), veil) : hidden.pixel(point);
      if (const int strength = difference(ink, ground); strength > kInkThreshold) {
        glyphs.push_back({ink, ground, strength});
      }
    }
  }
  if (glyphs.empty()) return {1, QColor(), QColor()};
  std::sort(glyphs.begin(), glyphs.end(),
            [](const Glyph& a, const Glyph& b) { return a.strength > b.strength; });
  std::vector<QRgb> cores;
  // Of 250 glyph pixels the 25 strongest give the ink; with fewer than 20 a single pixel does.
  for (std::size_t i = 0; i < std::max<std::size_t>(1, glyphs.size() / 10); ++i) {
    cores.push_back(glyphs[i].ink);
  }
  const QColor ink = medianColor(cores);
  std::vector<double> ratios;
  std::vector<QRgb> grounds;
  for (const Glyph& glyph : glyphs) {
    // One ink colour is held against every glyph's own ground, so pale edge pixels do not lower
    // the ratio by their own colour.
    ratios.push_back(contrast(ink, QColor(glyph.ground)));
    grounds.push_back(glyph.ground);
  }
  // Of 250 ratios this takes the one at index 25 in rising order, leaving 225 at or above it. With
  // fewer than ten it is the lowest.
  const std::size_t tenth = ratios.size() / 10;
  std::nth_element(ratios.begin(), ratios.begin() + tenth, ratios.end());
  return {ratios[tenth], ink, medianColor(grounds)};
}

}  // namespace

QList<MeasuredContrast> measureContrast(QWidget& screen, const QList<ShownText>& texts) {
  // An owner with several texts is hidden once, and one text without an opaque ground is enough to
  // hide it whole.
  std::set<QWidget*> measuredFromPixels;
  for (const ShownText& text : texts) {
    if (!isOpaque(text.ground)) measuredFromPixels.insert(text.owner);
  }
  const QImage shown = screen.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QImage hidden = grabWithout(screen, measuredFromPixels);
  QList<MeasuredContrast> measured;
  for (const ShownText& text : texts) {
    if (isOpaque(text.ground)) {
      measured.append({contrast(text.color, text.ground), text.color, text.ground});
      continue;
    }
    // The extra pixel catches anti-aliased edges, and the cut to the grab keeps every pixel read
    // inside the image. An empty area yields no glyphs and so a ratio of 1.
    const QRect area = text.room.adjusted(-1, -1, 1, 1) & text.visible & shown.rect();
    measured.append(
        fromPixels(shown, hidden, area, paintedGrounds(texts, text.owner, text), text.ground));
  }
  return measured;
}

}  // namespace gs::test
