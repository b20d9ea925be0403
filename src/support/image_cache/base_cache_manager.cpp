#include "support/image_cache/base_cache_manager.h"

#include "support/errors.h"
#include "support/logger/log.h"
#include "support/platform/paths.h"
#include "support/registry/registry.h"
#include "support/rest/plain_http_client.h"

#include <QCoro/QCoroNetworkReply>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QNetworkReply>
#include <QSaveFile>

namespace gs {

namespace {

// The reply may be the sender of the signal that resumed the download; delete it later.
struct DeleteLater {
  void operator()(QNetworkReply* reply) const { reply->deleteLater(); }
};

QString shownUrl(const QString& url) {
  return QUrl(url).toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
}

std::weak_ptr<ImageFileSource>& defaultSourceSlot() {
  static std::weak_ptr<ImageFileSource> slot;
  return slot;
}

std::shared_ptr<BaseCacheManager> registeredManager() {
  auto& registry = Registry::instance();
  if (!registry.isRegistered<BaseCacheManager>()) {
    registry.registerLazySingleton<BaseCacheManager>();
  }
  return registry.get<BaseCacheManager>();
}

}  // namespace

BaseCacheManager::BaseCacheManager(QString directory)
    : directory_(directory.isEmpty() ? Paths::appDataDir() + QStringLiteral("/image_cache")
                                     : std::move(directory)) {}

QString BaseCacheManager::filePathFor(const QString& url) const {
  const QByteArray hash = QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha256);
  return directory_ + QLatin1Char('/') + QString::fromLatin1(hash.toHex());
}

std::optional<CachedImageFile> BaseCacheManager::getFileFromCache(const QString& url) const {
  const QString path = filePathFor(url);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return CachedImageFile{url, path, file.readAll(), true};
}

QCoro::Task<CachedImageFile> BaseCacheManager::getImageFile(QString url) {
  if (auto cached = getFileFromCache(url)) co_return std::move(*cached);
  auto download = downloadFile(url);
  co_return co_await std::move(download);
}

QCoro::Task<CachedImageFile> BaseCacheManager::downloadFile(QString url, Headers headers) {
  QNetworkRequest request{QUrl(url)};
  for (const auto& [name, value] : headers) request.setRawHeader(name, value);
  std::unique_ptr<QNetworkReply, DeleteLater> reply(network_.get(request));
  bool timedOut = false;
  auto limit = scheduler().singleShot(kDownloadTimeout, [&timedOut, raw = reply.get()] {
    timedOut = true;
    raw->abort();
  });
  co_await reply.get();
  limit.reset();
  if (timedOut) {
    throw TimeoutError(QStringLiteral("GET %1: no response within %2 ms")
                           .arg(shownUrl(url))
                           .arg(kDownloadTimeout.count()),
                       kDownloadTimeout);
  }
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299) {
    throw NetworkError(QStringLiteral("GET %1: status[%2] %3")
                           .arg(shownUrl(url))
                           .arg(status)
                           .arg(reply->errorString()));
  }
  CachedImageFile file{url, filePathFor(url), reply->readAll(), false};
  store(file.path, file.bytes);
  co_return file;
}

void BaseCacheManager::store(const QString& path, const QByteArray& bytes) const {
  QDir().mkpath(directory_);
  QSaveFile file(path);
  // A file that cannot be kept is downloaded again next time; the image is still shown.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    logE(QStringLiteral("Не удалось сохранить изображение в кеш"), file.errorString());
  }
}

std::optional<QImage> BaseCacheManager::memoryImage(const QString& url) const {
  if (const QImage* image = memory_.object(url)) return *image;
  return std::nullopt;
}

void BaseCacheManager::keepInMemory(const QString& url, const QImage& image) {
  const auto costKb = static_cast<int>(std::max<qsizetype>(1, image.sizeInBytes() / 1024));
  memory_.insert(url, new QImage(image), costKb);
}

std::shared_ptr<ImageFileSource> defaultImageSource() {
  if (auto source = defaultSourceSlot().lock()) return source;
  return registeredManager();
}

void setDefaultImageSource(std::shared_ptr<ImageFileSource> source) {
  defaultSourceSlot() = source;
}

QCoro::Task<QImage> loadImage(QString url, std::shared_ptr<ImageFileSource> source) {
  // The memory cache belongs to the registry; hold it across the wait.
  auto memory = registeredManager();
  if (auto image = memory->memoryImage(url)) {
    source->onMemoryHit(url, *image);
    co_return std::move(*image);
  }
  auto fetch = source->getImageFile(url);
  const CachedImageFile file = co_await std::move(fetch);
  QImage image = QImage::fromData(file.bytes);
  if (image.isNull()) {
    throw FormatError(QStringLiteral("Не изображение: %1").arg(shownUrl(url)));
  }
  memory->keepInMemory(url, image);
  co_return image;
}

QCoro::Task<> precacheImage(QString url, std::shared_ptr<ImageFileSource> source) {
  try {
    auto load = loadImage(url, std::move(source));
    co_await std::move(load);
  } catch (const std::exception& error) {
    logE(QStringLiteral("precache ") + url, error);
  }
}

}  // namespace gs
