#pragma once

#include "support/events/tools_event_bus.h"
#include "support/image_cache/base_cache_manager.h"

#include <QColor>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>

namespace gs {

// The colour of this dish image has just been extracted.
struct EventDishImageLoaded {
  QString url;
};

// Image source of the dish cards: fetches through the file cache, logs each load and, when
// the design tints cards from the photo, takes the colour of a bottom corner pixel.
class ServiceDishImages : public ImageFileSource {
 public:
  static inline const QByteArray kAccept =
      "image/png,image/bmp,image/jpg,image/tiff,image/gif,image/jpeg,image/webp";

  ServiceDishImages(std::shared_ptr<BaseCacheManager> cache, std::shared_ptr<ToolsEventBus> bus);

  QCoro::Task<CachedImageFile> getImageFile(QString url) override;
  // A colour still to take comes from the file: its picture in memory is scaled.
  bool needsFile(const QString& url) override;
  std::optional<CachedImageFile> getFileFromCache(const QString& url) const;
  QCoro::Task<CachedImageFile> downloadFile(QString url);

  // The tint of the card showing this image, none while unknown or when the design has none.
  std::optional<QColor> getColor(const QString& url);
  void clearCache() { colors_.clear(); }
  int inFlight() const { return inFlight_; }

 private:
  void checkDesign();
  bool extractsColors() const;
  QCoro::Task<CachedImageFile> fetchAndCacheImage(QString url);
  void takeColor(const QString& url, const QImage& image);

  std::shared_ptr<BaseCacheManager> cache_;
  std::shared_ptr<ToolsEventBus> bus_;
  QHash<QString, QColor> colors_;
  std::optional<QString> designMode_;
  int inFlight_ = 0;
};

}  // namespace gs
