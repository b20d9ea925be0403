#include "views/widgets/text/label_text_painter.h"

#include <QCache>
#include <QHashFunctions>
#include <QPainter>
#include <QStaticText>

namespace gs {

namespace {

// Qt's raster engine takes glyphs up to this size in device pixels from its glyph cache.
constexpr qreal kLargestCachedGlyph = 64;

struct LayoutKey {
  QString text;
  QFont font;
  int flags;
  int width;
  bool operator==(const LayoutKey&) const = default;
};

size_t qHash(const LayoutKey& key, size_t seed = 0) {
  return qHashMulti(seed, key.text, key.font, key.flags, key.width);
}

// Bounded by entries: the texts of a few screens.
QCache<LayoutKey, QStaticText>& sharedLayouts() {
  static QCache<LayoutKey, QStaticText> layouts(2048);
  return layouts;
}

QStaticText layOut(const LayoutKey& key) {
  QStaticText text(key.text);
  text.setTextFormat(Qt::PlainText);
  QTextOption option(Qt::Alignment(key.flags & Qt::AlignHorizontal_Mask));
  option.setWrapMode((key.flags & Qt::TextWordWrap) ? QTextOption::WordWrap
                                                     : QTextOption::NoWrap);
  text.setTextOption(option);
  text.setTextWidth(key.width);
  text.prepare(QTransform(), key.font);
  return text;
}

const QStaticText& laidOut(const LayoutKey& key) {
  if (const QStaticText* known = sharedLayouts().object(key)) return *known;
  auto* text = new QStaticText(layOut(key));
  sharedLayouts().insert(key, text);
  return *text;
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

void drawLaidOut(QPainter& painter, const QRect& room, const LabelTextPainter::Text& text) {
  const QStaticText& layout = laidOut({text.text, text.font, text.flags, room.width()});
  painter.setPen(text.color);
  painter.setFont(text.font);
  painter.drawStaticText(placed(layout.size().height(), room, text.flags), layout);
}

qreal pixelSize(const QFont& font) {
  return font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
}

}  // namespace

void LabelTextPainter::paint(QPainter& painter, const QRect& room, const Text& text) {
  const qreal pixelRatio = painter.device()->devicePixelRatioF();
  if (pixelSize(text.font) * pixelRatio <= kLargestCachedGlyph) {
    image_ = QPixmap();
    drawLaidOut(painter, room, text);
    return;
  }
  painter.drawPixmap(room.topLeft(), image(room.size(), pixelRatio, text));
}

const QPixmap& LabelTextPainter::image(const QSize& room, qreal pixelRatio, const Text& text) {
  ImageKey key{text, room, pixelRatio};
  if (!image_.isNull() && key == imageKey_) return image_;
  image_ = QPixmap(room * pixelRatio);
  image_.setDevicePixelRatio(pixelRatio);
  image_.fill(Qt::transparent);
  QPainter painter(&image_);
  drawLaidOut(painter, QRect(QPoint(), room), text);
  imageKey_ = std::move(key);
  return image_;
}

}  // namespace gs
