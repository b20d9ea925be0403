#pragma once

#include "support/errors.h"
#include "support/image_cache/base_cache_manager.h"

#include <QBuffer>
#include <QImage>

namespace gs::test {

// Answers at once: a small PNG of one colour, or a failure for URLs containing "fail".
class FakeImageSource : public ImageFileSource {
 public:
  QCoro::Task<CachedImageFile> getImageFile(QString url) override {
    ++requests;
    if (url.contains(QLatin1String("fail"))) throw AppError(QStringLiteral("refused ") + url);
    QImage image(12, 8, QImage::Format_ARGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    co_return CachedImageFile{url, {}, bytes, true};
  }
  int requests = 0;
};

}  // namespace gs::test
