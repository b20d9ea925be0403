/*
 * Fetches dish images through the cache and, when the design asks for it, takes a background
 * colour from a bottom corner pixel of each. The design's mode decides what a colour is: none, a
 * pixel of the image, or one fixed colour for all dishes. Colours are remembered by URL for the
 * current mode, and an event tells listeners when one is ready. The public calls that depend on
 * the mode compare it with the design first.
 */
#include "app/services/service_dish_images.h"

#include "core/services/style_switch.h"
#include "support/errors.h"
#include "support/logger/log.h"
#include "support/timers/clock.h"
#include "support/tools/tools_mapper.h"

#include <QImage>

namespace gs {

namespace {

const QString kColorLeft = QStringLiteral("color_left");
const QString kColorRight = QStringLiteral("color_right");

// "0:00:01.250000": hours, minutes, seconds and microseconds of a duration.
QString durationText(std::chrono::microseconds elapsed) {
  const qint64 micros = elapsed.count();
  const qint64 seconds = micros / 1000000;
  // For 3725250000 microseconds, seconds is 3725, which gives 1 hour, 62 % 60 = 2 minutes, 5
  // seconds and 250000 left over: "1:02:05.250000".
  return QStringLiteral("%1:%2:%3.%4")
      .arg(seconds / 3600)
      .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
      .arg(seconds % 60, 2, 10, QLatin1Char('0'))
      .arg(micros % 1000000, 6, 10, QLatin1Char('0'));
}

}  // namespace

ServiceDishImages::ServiceDishImages(std::shared_ptr<BaseCacheManager> cache,
                                     std::shared_ptr<ToolsEventBus> bus)
    : cache_(std::move(cache)), bus_(std::move(bus)) {}

void ServiceDishImages::checkDesign() {
  const std::optional<QString> mode = currentDesignConfig().backgroundDish();
  if (mode == designMode_) return;
  designMode_ = mode;
  // The stored colours came from the corner the old mode named, so they do not hold for the new
  // one.
  colors_.clear();
}

bool ServiceDishImages::extractsColors() const {
  return designMode_ == kColorLeft || designMode_ == kColorRight;
}

QCoro::Task<CachedImageFile> ServiceDishImages::getImageFile(QString url) {
  checkDesign();
  auto fetch = fetchAndCacheImage(url);
  co_return co_await std::move(fetch);
}

bool ServiceDishImages::needsFile(const QString& url) {
  checkDesign();
  // The file matters only for a colour that is still to be taken; with a fixed colour or none the
  // answer is false.
  return extractsColors() && !colors_.contains(url);
}

std::optional<CachedImageFile> ServiceDishImages::getFileFromCache(const QString& url) const {
  return cache_->getFileFromCache(url);
}

QCoro::Task<CachedImageFile> ServiceDishImages::downloadFile(QString url) {
  auto download = cache_->downloadFile(url, {{"Accept", kAccept}});
  co_return co_await std::move(download);
}

QCoro::Task<CachedImageFile> ServiceDishImages::fetchAndCacheImage(QString url) {
  // Each fetch counts itself until it ends. The success path lowers the count after its log line,
  // so the logged queue includes this image.
  ++inFlight_;
  const Stopwatch watch;
  try {
    std::optional<CachedImageFile> file = getFileFromCache(url);
    if (!file) {
      auto download = downloadFile(url);
      file = co_await std::move(download);
    }
    // Checked after the wait, since another fetch of the same URL may have stored the colour
    // meanwhile; the image is then not decoded again and no second event is posted. Cached files
    // pass through here as well, as their colour may not be known yet.
    if (extractsColors() && !colors_.contains(url)) {
      const QImage image = QImage::fromData(file->bytes);
      // An image that cannot be decoded fails the whole fetch, although its bytes were obtained.
      if (image.isNull()) throw FormatError(QStringLiteral("не удалось декодировать изображение"));
      takeColor(url, image);
    }
    logI(QStringLiteral("Конец загрузки изображения. Время[%1] Кеш[%2] Очередь[%3] url[%4]")
             .arg(durationText(watch.elapsed()))
             .arg(file->fromCache ? QStringLiteral("true") : QStringLiteral("false"))
             .arg(inFlight_)
             .arg(url));
    --inFlight_;
    co_return std::move(*file);
  } catch (const std::exception& error) {
    logE(QStringLiteral("Ошибка при загрузке изображения: ") + url, error);
    --inFlight_;
    throw;
  }
}

void ServiceDishImages::takeColor(const QString& url, const QImage& image) {
  // Pixels count from 0, so a 200 by 100 image gives x 199 for the right corner, or 0 for the
  // left, and y 99.
  const int x = designMode_ == kColorLeft ? 0 : image.width() - 1;
  // Stored before the event is posted, so a listener that calls getColor in answer finds it.
  colors_.insert(url, image.pixelColor(x, image.height() - 1));
  bus_->post(EventDishImageLoaded{url});
}

std::optional<QColor> ServiceDishImages::getColor(const QString& url) {
  checkDesign();
  const QString mode = designMode_.value_or(QString());
  if (mode.isEmpty() || mode == QLatin1String("default")) return std::nullopt;
  if (extractsColors()) {
    // No colour yet is a normal state here: the caller gets nothing until a fetch has taken one.
    if (url.isEmpty() || !colors_.contains(url)) return std::nullopt;
    return colors_.value(url);
  }
  try {
    // Any other mode is read as a colour itself and applies whatever the URL is; text that is no
    // colour counts as no background.
    return ToolsMapper::asColor(mode);
  } catch (const FormatError&) {
    return std::nullopt;
  }
}

}  // namespace gs
