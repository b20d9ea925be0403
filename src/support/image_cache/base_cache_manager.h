#pragma once

#include "support/timers/scheduler.h"

#include <QByteArray>
#include <QCache>
#include <QCoro/QCoroTask>
#include <QImage>
#include <QList>
#include <QNetworkAccessManager>
#include <QPair>
#include <QString>

#include <memory>
#include <optional>

namespace gs {

// One image file of the disk cache.
struct CachedImageFile {
  QString url;
  QString path;
  QByteArray bytes;
  bool fromCache = false;  // found on disk, not downloaded now
};

// Where network image views take their files from.
class ImageFileSource {
 public:
  virtual ~ImageFileSource() = default;
  // The file of the URL; fails when it can be neither found nor downloaded.
  virtual QCoro::Task<CachedImageFile> getImageFile(QString url) = 0;
  // Told when a view got the decoded image from memory, without asking for the file.
  virtual void onMemoryHit(const QString& url, const QImage& image) {
    Q_UNUSED(url);
    Q_UNUSED(image);
  }
};

// Disk and memory cache of downloaded images. Files are named by a hash of their URL, so no
// part of a URL ever reaches a path. Downloads run on the UI loop.
class BaseCacheManager : public ImageFileSource {
 public:
  using Headers = QList<QPair<QByteArray, QByteArray>>;
  static constexpr milliseconds kDownloadTimeout{30000};
  // Decoded images kept in memory, in kilobytes.
  static constexpr int kMemoryLimitKb = 96 * 1024;

  // Files go to `directory`; empty means "image_cache" in the application-data directory.
  explicit BaseCacheManager(QString directory = {});

  QCoro::Task<CachedImageFile> getImageFile(QString url) override;
  // The cached file of the URL, none when it was never downloaded.
  std::optional<CachedImageFile> getFileFromCache(const QString& url) const;
  // Downloads the URL and stores it; fails on a network error, a time-out or a status other
  // than 2xx (nothing is stored then).
  QCoro::Task<CachedImageFile> downloadFile(QString url, Headers headers = {});
  QString filePathFor(const QString& url) const;

  // Decoded images shared by every view of the same URL.
  std::optional<QImage> memoryImage(const QString& url) const;
  void keepInMemory(const QString& url, const QImage& image);

 private:
  void store(const QString& path, const QByteArray& bytes) const;

  QString directory_;
  QNetworkAccessManager network_;
  QCache<QString, QImage> memory_{kMemoryLimitKb};
};

// The file source that views use when they are not given one (set by the boot step
// "cache_manager"; a fresh manager until then).
std::shared_ptr<ImageFileSource> defaultImageSource();
void setDefaultImageSource(std::shared_ptr<ImageFileSource> source);

// Loads and decodes an image through `source`, using the memory cache first. Fails with
// FormatError when the bytes are not an image.
QCoro::Task<QImage> loadImage(QString url, std::shared_ptr<ImageFileSource> source);
// Warms the caches; failures are logged only.
QCoro::Task<> precacheImage(QString url, std::shared_ptr<ImageFileSource> source);

}  // namespace gs
