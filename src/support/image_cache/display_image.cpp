/*
 * Finds or produces the picture a view draws, trying the cheapest way first: the decoded copy in
 * memory, then the source's file and a decode on a worker. Each success leaves the natural size
 * and the picture in memory, so the next call with the same box can skip both steps.
 */
#include "support/image_cache/display_image.h"

#include "support/errors.h"
#include "support/image_cache/image_decoder.h"

#include <optional>

namespace gs {

namespace {

// The cut depends on the natural size, so a URL whose file has not been read yet is a miss even
// before the pictures are searched.
std::optional<DisplayImage> fromMemory(DecodedImageCache& memory, const QString& url, QSizeF box,
                                       ImageFit fit, Qt::Alignment alignment) {
  const std::optional<QSize> natural = memory.naturalSize(url);
  if (!natural) return std::nullopt;
  const ImageCut cut = imageCut(*natural, box, fit, alignment);
  std::optional<QImage> image = memory.find(url, cut);
  if (!image) return std::nullopt;
  return DisplayImage{std::move(*image), *natural, cut};
}

FormatError notAnImage(const QString& url) {
  return FormatError(QStringLiteral("Не изображение: %1").arg(loggedImageUrl(url)));
}

}  // namespace

QCoro::Task<DisplayImage> loadDisplayImage(QString url, QSizeF box, ImageFit fit,
                                           Qt::Alignment alignment,
                                           std::shared_ptr<ImageFileSource> source) {
  // The memory cache belongs to the registry; hold it across the waits.
  const auto manager = registeredCacheManager();
  DecodedImageCache& memory = manager->decodedImages();
  // A source that needs the file itself must be asked even when the picture is already decoded.
  if (!source->needsFile(url)) {
    if (auto shown = fromMemory(memory, url, box, fit, alignment)) co_return std::move(*shown);
  }
  auto fetch = source->getImageFile(url);
  const CachedImageFile file = co_await std::move(fetch);
  const QSize natural = imageFileSize(file.bytes);
  // Covers an invalid size as well as one with a zero side, before a cut is computed from it.
  if (natural.isEmpty()) throw notAnImage(url);
  memory.setNaturalSize(url, natural);
  const ImageCut cut = imageCut(natural, box, fit, alignment);
  // Another view may have decoded it meanwhile.
  if (auto image = memory.find(url, cut)) co_return DisplayImage{std::move(*image), natural, cut};
  QImage image = co_await DecodedImage(file.bytes, cut);
  // Checked before the insert, so a failed decode is not remembered as a picture.
  if (image.isNull()) throw notAnImage(url);
  memory.insert(url, cut, image);
  co_return DisplayImage{std::move(image), natural, cut};
}

}  // namespace gs
