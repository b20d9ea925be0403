#pragma once

#include "support/errors.h"
#include "support/image_cache/decoded_image_cache.h"
#include "support/image_cache/image_file_store.h"
#include "support/timers/scheduler.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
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
  // True when the source takes something from the file itself, so a view asks for the file
  // even though its picture is decoded in memory.
  virtual bool needsFile(const QString& url) {
    Q_UNUSED(url);
    return false;
  }
};

// A download that was cut off because it grew past the file limit.
class ImageTooLargeError : public AppError {
  using AppError::AppError;
};

// Disk cache of downloaded images and memory cache of their decoded pictures. Files are named by a
// hash of their URL, so no part of a URL ever reaches a path. Downloads run on the UI loop.
class BaseCacheManager : public ImageFileSource {
 public:
  using Headers = QList<QPair<QByteArray, QByteArray>>;
  // Told the reason ("image_too_large", "image_not_image") of every answer refused.
  using RejectionListener = std::function<void(const QString& reason)>;
  static constexpr milliseconds kDownloadTimeout{30000};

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

  // Decoded pictures shared by every view of the same URL and size.
  DecodedImageCache& decodedImages() { return decoded_; }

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
  DecodedImageCache decoded_;
};

// The file source that views use when they are not given one (set by the boot step
// "cache_manager"; a fresh manager until then).
std::shared_ptr<ImageFileSource> defaultImageSource();
void setDefaultImageSource(std::shared_ptr<ImageFileSource> source);

// The URL as errors and logs show it: without user info and query.
QString loggedImageUrl(const QString& url);

// The manager in the registry (registered on first use): its memory cache serves every view.
std::shared_ptr<BaseCacheManager> registeredCacheManager();

}  // namespace gs
