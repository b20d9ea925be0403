/*
 * Keeps decoded pictures under their URL and cut, charged by their size in bytes, and separately
 * remembers each URL's natural size. That size outlives an evicted picture.
 */
#include "support/image_cache/decoded_image_cache.h"

#include <algorithm>

namespace gs {

DecodedImageCache::DecodedImageCache(qsizetype budgetBytes) : pictures_(budgetBytes) {}

std::optional<QImage> DecodedImageCache::find(const QString& url, const ImageCut& cut) {
  // The copy shares its pixels and stays valid after the entry is evicted.
  if (const QImage* image = pictures_.object(Key{url, cut})) return *image;
  return std::nullopt;
}

void DecodedImageCache::insert(const QString& url, const ImageCut& cut, const QImage& image) {
  // The cache owns the new image. The minimum cost of 1 makes even an empty picture count towards
  // the budget.
  pictures_.insert(Key{url, cut}, new QImage(image),
                   std::max<qsizetype>(1, image.sizeInBytes()));
}

bool DecodedImageCache::holds(const QString& url) const {
  // Walks through all keys and, unlike find(), leaves the order of use unchanged.
  const auto keys = pictures_.keys();
  return std::any_of(keys.begin(), keys.end(), [&url](const Key& key) { return key.url == url; });
}

std::optional<QSize> DecodedImageCache::naturalSize(const QString& url) const {
  const auto found = naturalSizes_.constFind(url);
  if (found == naturalSizes_.cend()) return std::nullopt;
  return *found;
}

void DecodedImageCache::setNaturalSize(const QString& url, QSize size) {
  naturalSizes_.insert(url, size);
}

}  // namespace gs
