#include "views/widgets/text/text_size.h"

#include <QCache>
#include <QFontMetrics>
#include <QHashFunctions>

namespace gs {

namespace {

// The width and height a label gives a text that is not wrapped.
constexpr int kUnbounded = 2000;

struct SizeKey {
  QString text;
  QFont font;
  int flags;
  int width;
  bool operator==(const SizeKey&) const = default;
};

size_t qHash(const SizeKey& key, size_t seed = 0) {
  return qHashMulti(seed, key.text, key.font, key.flags, key.width);
}

// Bounded by entries: the texts of a few screens of order lines.
QCache<SizeKey, QSize>& sharedSizes() {
  static QCache<SizeKey, QSize> sizes(4096);
  return sizes;
}

}  // namespace

QSize textSize(const QString& text, const QFont& font, int flags, int width) {
  const SizeKey key{text, font, flags, width};
  if (const QSize* known = sharedSizes().object(key)) return *known;
  const QSize size = QFontMetrics(font).boundingRect(0, 0, width, kUnbounded, flags, text).size();
  sharedSizes().insert(key, new QSize(size));
  return size;
}

QSize lineSize(const QString& text, const QFont& font) {
  return textSize(text, font, Qt::AlignLeft, kUnbounded);
}

}  // namespace gs
