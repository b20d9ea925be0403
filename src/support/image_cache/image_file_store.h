#pragma once

#include "support/timers/scheduler.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <chrono>
#include <optional>

namespace gs {

// Bounds of the image file cache. One file holds a 4K image even uncompressed (3840 x 2160,
// four bytes a pixel, as a BMP or a PNG that did not compress); the whole cache holds a few
// such images or thousands of dish photos.
struct ImageCacheLimits {
  qint64 maxFileBytes = 40 * 1024 * 1024;
  qint64 maxTotalBytes = 256 * 1024 * 1024;
  // A file older than this is checked with the server before it is shown again.
  std::chrono::hours staleAfter{24};
  // A file not checked for this long is deleted.
  std::chrono::hours maxAge{7 * 24};
};
static_assert(ImageCacheLimits{}.maxFileBytes > 3840 * 2160 * 4 + 1024);

// What the server said identifies the stored version, for conditional requests.
struct ImageValidators {
  QByteArray etag;
  QByteArray lastModified;
};

// One image on disk.
struct StoredImage {
  QString path;
  QByteArray bytes;
  QDateTime checkedAt;  // stored or last confirmed by the server
  ImageValidators validators;
};

// The files of the image cache: each image under a hash of its URL, with a small JSON file
// beside it holding when it was last checked and its validators. Only images are kept; the
// folder is kept under the size and age limits.
class ImageFileStore {
 public:
  ImageFileStore(QString directory, ImageCacheLimits limits);

  QString pathFor(const QString& url) const;
  const ImageCacheLimits& limits() const { return limits_; }

  // The stored image of the URL; none when absent, past the age limit or not an image (such
  // files are deleted).
  std::optional<StoredImage> read(const QString& url) const;
  bool isStale(const StoredImage& image) const;
  // Stores the bytes when they decode as an image, then keeps the folder within the limits.
  // False when they are not an image (nothing is stored then).
  bool write(const QString& url, const QByteArray& bytes, const ImageValidators& validators);
  // The server confirmed the stored version.
  void markChecked(const QString& url, const ImageValidators& validators);
  // Deletes files past the age limit, then the least recently checked ones until the folder
  // is within its size limit.
  void evict() const;

  static bool decodes(const QByteArray& bytes);

 private:
  bool writeMeta(const QString& path, const ImageValidators& validators) const;
  void remove(const QString& path) const;

  QString directory_;
  ImageCacheLimits limits_;
};

}  // namespace gs
