#include "views/widgets/text/text_size.h"

#include "views/widgets/text/text_key.h"

#include <QCache>
#include <QFontMetrics>

namespace gs {

namespace {

// The width and height a label gives a text that is not wrapped.
constexpr int kUnbounded = 2000;

// Bounded by entries: the texts of a few screens of order lines.
QCache<TextKey, QSize>& sharedSizes() {
  static QCache<TextKey, QSize> sizes(4096);
  return sizes;
}

}  // namespace

QSize textSize(const QString& text, const QFont& font, int flags, int width) {
  const TextKey key{text, font, flags, width};
  if (const QSize* known = sharedSizes().object(key)) return *known;
  const QSize size = QFontMetrics(font).boundingRect(0, 0, width, kUnbounded, flags, text).size();
  sharedSizes().insert(key, new QSize(size));
  return size;
}

QSize lineSize(const QString& text, const QFont& font) {
  return textSize(text, font, Qt::AlignLeft, kUnbounded);
}

}  // namespace gs
