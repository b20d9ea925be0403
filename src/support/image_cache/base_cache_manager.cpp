/*
 * Serves image files from disk while they are fresh and otherwise asks the server, sending the
 * stored validators so that an unchanged picture costs no second download. A request runs from
 * getImageFile() through downloadFile() to fetch(), which turns the reply into an Answer or an
 * error, and then to accept(), which updates the store. A stored version also stands in when the
 * request fails. The free functions choose which source views use by default.
 */
#include "support/image_cache/base_cache_manager.h"

#include "support/errors.h"
#include "support/logger/log.h"
#include "support/platform/paths.h"
#include "support/registry/registry.h"
#include "support/rest/plain_http_client.h"
#include "support/rest/reply_size_limit.h"

#include <QCoro/QCoroNetworkReply>
#include <QNetworkReply>

namespace gs {

namespace {

constexpr int kNotModified = 304;

// Only a weak reference is kept, so the slot does not prolong the life of the source.
std::weak_ptr<ImageFileSource>& defaultSourceSlot() {
  static std::weak_ptr<ImageFileSource> slot;
  return slot;
}

}  // namespace

BaseCacheManager::BaseCacheManager(QString directory, ImageCacheLimits limits)
    : files_(directory.isEmpty() ? Paths::appDataDir() + QStringLiteral("/image_cache")
                                 : std::move(directory),
             limits) {}

std::optional<CachedImageFile> BaseCacheManager::getFileFromCache(const QString& url) const {
  auto stored = files_.read(url);
  // A stale file is withheld here but stays on disk, where downloadFile() finds its bytes and
  // validators for the check with the server.
  if (!stored || files_.isStale(*stored)) return std::nullopt;
  return CachedImageFile{url, stored->path, std::move(stored->bytes), true};
}

QCoro::Task<CachedImageFile> BaseCacheManager::getImageFile(QString url) {
  if (auto cached = getFileFromCache(url)) co_return std::move(*cached);
  auto download = downloadFile(url);
  co_return co_await std::move(download);
}

QCoro::Task<CachedImageFile> BaseCacheManager::downloadFile(QString url, Headers headers) {
  QNetworkRequest request{QUrl(url)};
  for (const auto& [name, value] : headers) request.setRawHeader(name, value);
  // Read straight from the store, not through getFileFromCache(), which would hide exactly the
  // stale version that needs checking.
  const std::optional<StoredImage> stored = files_.read(url);
  if (stored && !stored->validators.etag.isEmpty())
    request.setRawHeader("If-None-Match", stored->validators.etag);
  if (stored && !stored->validators.lastModified.isEmpty())
    request.setRawHeader("If-Modified-Since", stored->validators.lastModified);
  try {
    auto fetching = fetch(request, url);
    const Answer answer = co_await std::move(fetching);
    co_return accept(url, answer, stored);
  } catch (const AppError& error) {
    // With nothing stored there is no picture to fall back on, so the caller gets the error.
    if (!stored) throw;
    // A stored version is better than no picture while the server cannot confirm it.
    logE(QStringLiteral("Изображение не проверено, показан сохраненный файл: ") +
             loggedImageUrl(url),
         error);
    co_return CachedImageFile{url, stored->path, stored->bytes, true};
  }
}

QCoro::Task<BaseCacheManager::Answer> BaseCacheManager::fetch(QNetworkRequest request,
                                                              QString url) {
  OwnedReply reply(network_.get(request));
  QNetworkReply* raw = reply.get();
  bool timedOut = false;
  // Aborting finishes the reply, which wakes the co_await below; the flag then tells this end
  // apart from other failures. The references stay valid because the timer is destroyed before the
  // flag and the reply.
  auto limit = scheduler().singleShot(kDownloadTimeout, [&timedOut, raw] {
    timedOut = true;
    raw->abort();
  });
  const qint64 maxBytes = files_.limits().maxFileBytes;
  ReplySizeLimit sizeLimit(raw, maxBytes);
  co_await raw;
  // The reply has finished, so the time limit must not fire any more.
  limit.reset();
  // The two cut-offs are tested before the general error check, since an aborted reply also
  // carries an error and would be reported as a plain network failure.
  if (sizeLimit.exceeded()) {
    logE(QStringLiteral("Изображение больше %1 байт, загрузка прервана: %2")
             .arg(maxBytes)
             .arg(loggedImageUrl(url)));
    reject(QStringLiteral("image_too_large"));
    throw ImageTooLargeError(
        QStringLiteral("GET %1: larger than %2 bytes").arg(loggedImageUrl(url)).arg(maxBytes));
  }
  if (timedOut) {
    throw TimeoutError(QStringLiteral("GET %1: no response within %2 ms")
                           .arg(loggedImageUrl(url))
                           .arg(kDownloadTimeout.count()),
                       kDownloadTimeout);
  }
  // A reply that never got an HTTP status yields 0 here, which is outside 200 to 299 and is
  // refused below.
  const int status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  const bool answered = (status >= 200 && status <= 299) || status == kNotModified;
  if (raw->error() != QNetworkReply::NoError || !answered) {
    throw NetworkError(QStringLiteral("GET %1: status[%2] %3")
                           .arg(loggedImageUrl(url))
                           .arg(status)
                           .arg(raw->errorString()));
  }
  co_return Answer{
      status, raw->readAll(), {raw->rawHeader("ETag"), raw->rawHeader("Last-Modified")}};
}

// Turns an answer into the file handed to the caller. A 304 has no picture of its own, so the
// stored bytes are returned; a 2xx body is returned as received, even if it could not be saved to
// disk.
CachedImageFile BaseCacheManager::accept(const QString& url, const Answer& answer,
                                         const std::optional<StoredImage>& stored) {
  if (answer.status == kNotModified) {
    if (!stored) {
      throw NetworkError(
          QStringLiteral("GET %1: 304 without a stored file").arg(loggedImageUrl(url)));
    }
    // Renews the checked time and keeps the old validators, so the file counts as fresh again
    // without being rewritten.
    files_.markChecked(url, stored->validators);
    return CachedImageFile{url, stored->path, stored->bytes, true};
  }
  // False means that the bytes do not decode as an image. A failed disk write still gives true.
  if (!files_.write(url, answer.bytes, answer.validators)) {
    // Handed on for the view to refuse, never kept: the next view asks the server again.
    logE(QStringLiteral("Ответ не изображение, в кеш не сохранен: ") + loggedImageUrl(url));
    reject(QStringLiteral("image_not_image"));
  }
  return CachedImageFile{url, files_.pathFor(url), answer.bytes, false};
}

void BaseCacheManager::reject(const QString& reason) const {
  if (rejected_) rejected_(reason);
}

// Falls back to the registry's manager when no source was set or the one that was set has been
// destroyed.
std::shared_ptr<ImageFileSource> defaultImageSource() {
  if (auto source = defaultSourceSlot().lock()) return source;
  return registeredCacheManager();
}

// Whoever sets the source has to keep it alive, because the slot does not own it.
void setDefaultImageSource(std::shared_ptr<ImageFileSource> source) {
  defaultSourceSlot() = source;
}

// For example, a path ending in photo.png?size=2 is shown as ending in photo.png.
QString loggedImageUrl(const QString& url) {
  return QUrl(url).toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
}

std::shared_ptr<BaseCacheManager> registeredCacheManager() {
  auto& registry = Registry::instance();
  if (!registry.isRegistered<BaseCacheManager>()) {
    registry.registerLazySingleton<BaseCacheManager>();
  }
  return registry.get<BaseCacheManager>();
}

}  // namespace gs
