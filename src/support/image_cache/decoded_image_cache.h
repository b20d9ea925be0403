#pragma once

#include "support/image_cache/image_fit.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

namespace gs {

// Decoded pictures at the size they are drawn, shared by every view of the same URL and size,
// within a budget of bytes; the least recently used picture goes first.
class DecodedImageCache {
 public:
  // A full-screen slide at 1920x1080 takes 8 MB. A slideshow turns through its pictures in a
  // circle, which the least recently used order serves only when all of them fit: five slides,
  // a greeting's usual number, go round without being decoded again. An order screen's dish
  // photos and banners take far less.
  static constexpr qsizetype kBudgetBytes = 48 * 1024 * 1024;

  explicit DecodedImageCache(qsizetype budgetBytes = kBudgetBytes);

  // The picture of the URL decoded to `cut` (device pixels); marks it recently used.
  std::optional<QImage> find(const QString& url, const ImageCut& cut);
  // Keeps the picture under its URL and its cut, evicting the least recently used ones past the
  // budget. A picture larger than the whole budget is not kept.
  void insert(const QString& url, const ImageCut& cut, const QImage& image);
  bool holds(const QString& url) const;

  // The size the URL's file declares, known once it was read; a view finds its picture in
  // memory with it without reading the file again. One small entry per URL ever decoded.
  std::optional<QSize> naturalSize(const QString& url) const;
  void setNaturalSize(const QString& url, QSize size);

  qsizetype bytes() const { return pictures_.totalCost(); }
  qsizetype budget() const { return pictures_.maxCost(); }

 private:
  struct Key {
    QString url;
    ImageCut cut;
    bool operator==(const Key& other) const = default;
  };
  friend size_t qHash(const Key& key, size_t seed) {
    const ImageCut& cut = key.cut;
    return qHashMulti(seed, key.url, cut.size.width(), cut.size.height(), cut.part.x(),
                      cut.part.y(), cut.part.width(), cut.part.height());
  }

  QCache<Key, QImage> pictures_;
  QHash<QString, QSize> naturalSizes_;
};

}  // namespace gs
