#pragma once

#include "support/errors.h"
#include "support/image_cache/base_cache_manager.h"

#include <QBuffer>
#include <QHash>
#include <QImage>

namespace gs::test {

inline QByteArray pngBytes(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// Answers at once: the bytes set in `files` for the URL, else a small PNG of one colour, or a
// failure for URLs containing "fail".
class FakeImageSource : public ImageFileSource {
 public:
  QCoro::Task<CachedImageFile> getImageFile(QString url) override {
    ++requests;
    if (url.contains(QLatin1String("fail"))) throw AppError(QStringLiteral("refused ") + url);
    if (files.contains(url)) co_return CachedImageFile{url, {}, files.value(url), true};
    QImage image(12, 8, QImage::Format_ARGB32);
    image.fill(Qt::darkGreen);
    co_return CachedImageFile{url, {}, pngBytes(image), true};
  }
  QHash<QString, QByteArray> files;
  int requests = 0;
};

}  // namespace gs::test
