#pragma once

#include "support/errors.h"
#include "support/image_cache/image_file_store.h"
#include "support/timers/scheduler.h"

#include <QByteArray>
#include <QCache>
#include <QCoro/QCoroTask>
#include <QImage>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QPair>
#include <QString>

#include <functional>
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

// A download that was cut off because it grew past the file limit.
class ImageTooLargeError : public AppError {
  using AppError::AppError;
};

// Disk and memory cache of downloaded images. Files are named by a hash of their URL, so no
// part of a URL ever reaches a path. Downloads run on the UI loop.
class BaseCacheManager : public ImageFileSource {
 public:
  using Headers = QList<QPair<QByteArray, QByteArray>>;
  // Told the reason ("image_too_large", "image_not_image") of every answer refused.
  using RejectionListener = std::function<void(const QString& reason)>;
  static constexpr milliseconds kDownloadTimeout{30000};
  // Decoded images kept in memory, in kilobytes.
  static constexpr int kMemoryLimitKb = 96 * 1024;

  // Files go to `directory`; empty means "image_cache" in the application-data directory.
  explicit BaseCacheManager(QString directory = {}, ImageCacheLimits limits = {});

  void setRejectionListener(RejectionListener listener) { rejected_ = std::move(listener); }

  QCoro::Task<CachedImageFile> getImageFile(QString url) override;
  // The cached file of the URL; none when it was never downloaded or is due for a check.
  std::optional<CachedImageFile> getFileFromCache(const QString& url) const;
  // Downloads the URL, or checks the stored version with the server when there is one. An
  // image is stored; other content is returned but not stored. Fails on a network error, a
  // time-out, a status other than 2xx or an answer larger than the file limit (cut off as
  // soon as it is), unless a stored version can be shown instead.
  QCoro::Task<CachedImageFile> downloadFile(QString url, Headers headers = {});
  QString filePathFor(const QString& url) const { return files_.pathFor(url); }

  // Decoded images shared by every view of the same URL.
  std::optional<QImage> memoryImage(const QString& url) const;
  void keepInMemory(const QString& url, const QImage& image);

 private:
  struct Answer {
    int status = 0;
    QByteArray bytes;
    ImageValidators validators;
  };
  // One GET, cut off once the body passes the file limit.
  QCoro::Task<Answer> fetch(QNetworkRequest request, QString url);
  CachedImageFile accept(const QString& url, const Answer& answer,
                         const std::optional<StoredImage>& stored);
  void reject(const QString& reason) const;

  ImageFileStore files_;
  RejectionListener rejected_;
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
