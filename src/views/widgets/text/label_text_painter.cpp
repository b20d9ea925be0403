#include "views/widgets/text/label_text_painter.h"

#include "views/widgets/text/text_key.h"

#include <QCache>
#include <QGlyphRun>
#include <QHashFunctions>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QStaticText>
#include <QTextLayout>

#include <cmath>

namespace gs {

namespace {

// Qt's raster engine takes glyphs up to this size in device pixels from its glyph cache.
constexpr qreal kLargestCachedGlyph = 64;
// The large glyph images kept: a dozen glyphs of a total in a few colours and sizes.
constexpr qsizetype kLargeGlyphBytes = 4 * 1024 * 1024;

QTextOption optionFor(int flags) {
  QTextOption option(Qt::Alignment(flags & Qt::AlignHorizontal_Mask));
  option.setWrapMode((flags & Qt::TextWordWrap) ? QTextOption::WordWrap : QTextOption::NoWrap);
  return option;
}

// The top left corner of a laid-out text of `height` placed in `room` by the vertical flags.
QPointF placed(qreal height, const QRect& room, int flags) {
  qreal y = room.top();
  if (flags & Qt::AlignBottom) {
    y += room.height() - height;
  } else if (flags & Qt::AlignVCenter) {
    y += (room.height() - height) / 2;
  }
  return {qreal(room.left()), y};
}

// Bounded by entries: the texts of a few screens.
QCache<TextKey, QStaticText>& sharedLayouts() {
  static QCache<TextKey, QStaticText> layouts(2048);
  return layouts;
}

const QStaticText& laidOut(const TextKey& key) {
  if (const QStaticText* known = sharedLayouts().object(key)) return *known;
  auto* text = new QStaticText(key.text);
  text->setTextFormat(Qt::PlainText);
  text->setTextOption(optionFor(key.flags));
  text->setTextWidth(key.width);
  text->prepare(QTransform(), key.font);
  sharedLayouts().insert(key, text);
  return *text;
}

void paintFromGlyphCache(QPainter& painter, const QRect& room, const LabelText& text) {
  const QStaticText& layout = laidOut({text.text, text.font, text.flags, room.width()});
  painter.setPen(text.color);
  painter.setFont(text.font);
  painter.drawStaticText(placed(layout.size().height(), room, text.flags), layout);
}

// A large glyph filled once, and where its image lies from the glyph's origin.
struct GlyphImage {
  QImage image;
  QPointF offset;
};

struct GlyphKey {
  QRawFont font;
  quint32 glyph;
  QRgb color;
  qreal pixelRatio;
  bool operator==(const GlyphKey&) const = default;
};

size_t qHash(const GlyphKey& key, size_t seed = 0) {
  return qHashMulti(seed, key.font, key.glyph, key.color, key.pixelRatio);
}

QCache<GlyphKey, GlyphImage>& largeGlyphs() {
  static QCache<GlyphKey, GlyphImage> glyphs(kLargeGlyphBytes);
  return glyphs;
}

GlyphImage fillGlyph(const QPainterPath& outline, const QColor& color, qreal pixelRatio) {
  // A pixel of room around the outline for its smoothed edge.
  const QRect box = outline.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1);
  QImage image(box.size() * pixelRatio, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(pixelRatio);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.translate(-box.topLeft());
  painter.fillPath(outline, color);
  return {image, box.topLeft()};
}

GlyphImage largeGlyph(const QRawFont& font, quint32 glyph, const QColor& color, qreal pixelRatio) {
  const GlyphKey key{font, glyph, color.rgba(), pixelRatio};
  if (const GlyphImage* known = largeGlyphs().object(key)) return *known;
  GlyphImage filled = fillGlyph(font.pathForGlyph(glyph), color, pixelRatio);
  largeGlyphs().insert(key, new GlyphImage(filled), filled.image.sizeInBytes());
  return filled;
}

void layOutLines(QTextLayout& layout, int width) {
  layout.beginLayout();
  qreal y = 0;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    line.setPosition({0, y});
    y += line.height();
  }
  layout.endLayout();
}

void paintLargeGlyphs(QPainter& painter, const QRect& room, const LabelText& text,
                      qreal pixelRatio) {
  QTextLayout layout(text.text, text.font);
  layout.setTextOption(optionFor(text.flags));
  layOutLines(layout, room.width());
  const QPointF origin = placed(layout.boundingRect().height(), room, text.flags);
  for (const QGlyphRun& run : layout.glyphRuns()) {
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
      const GlyphImage glyph = largeGlyph(run.rawFont(), glyphs[i], text.color, pixelRatio);
      // Whole device pixels, as the glyph cache places glyphs.
      const QPointF at = origin + positions[i];
      const QPointF pixel(std::round(at.x() * pixelRatio) / pixelRatio,
                          std::round(at.y() * pixelRatio) / pixelRatio);
      painter.drawImage(pixel + glyph.offset, glyph.image);
    }
  }
}

qreal pixelSize(const QFont& font) {
  return font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
}

}  // namespace

void paintLabelText(QPainter& painter, const QRect& room, const LabelText& text) {
  const qreal pixelRatio = painter.device()->devicePixelRatioF();
  if (pixelSize(text.font) * pixelRatio <= kLargestCachedGlyph) {
    paintFromGlyphCache(painter, room, text);
  } else {
    paintLargeGlyphs(painter, room, text, pixelRatio);
  }
}

}  // namespace gs
