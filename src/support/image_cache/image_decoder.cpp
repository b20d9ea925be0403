/*
 * Reads image sizes and decodes files to a given cut, either directly or on worker threads.
 * DecodedImage lets a coroutine wait for such a decode: it posts the bytes to the shared decoder
 * and resumes once the result is back on the thread that asked.
 */
#include "support/image_cache/image_decoder.h"

#include "support/registry/registry.h"

#include <QBuffer>
#include <QImageReader>
#include <QThread>

#include <algorithm>

namespace gs {

namespace {

QImage drawable(QImage image) {
  // The format the painter blends without converting on every frame.
  if (image.hasAlphaChannel() && image.format() != QImage::Format_ARGB32_Premultiplied) {
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
  }
  return image;
}

}  // namespace

QSize imageFileSize(const QByteArray& bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  if (!reader.canRead()) return {};
  if (reader.supportsOption(QImageIOHandler::Size)) return reader.size();
  return reader.read().size();  // a format without a header size
}

QImage decodeImageFile(const QByteArray& bytes, const ImageCut& cut) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  // JPEG decodes at a fraction of its size before the smooth scaling to the exact size.
  if (cut.size.isValid()) reader.setScaledSize(cut.size);
  QImage image = reader.read();
  // The part is measured in the scaled picture, so it is cut out only after reading. Copying also
  // releases the pixels outside it.
  if (!cut.part.isEmpty() && !image.isNull()) image = image.copy(cut.part);
  return drawable(std::move(image));
}

ImageDecoder::ImageDecoder() : workers_(std::max(1, QThread::idealThreadCount() - 1)) {}

// The work has two stages. The outer function runs on a worker and decodes while it builds the
// inner one, whose capture holds the finished image; the inner one then only passes it to `done`
// on the asking thread.
void ImageDecoder::decode(QByteArray bytes, ImageCut cut, Done done) {
  workers_.post([bytes = std::move(bytes), cut, done = std::move(done)]() -> WorkerThreads::Apply {
    return [image = decodeImageFile(bytes, cut), done]() mutable { done(std::move(image)); };
  });
}

void ImageDecoder::waitForDone() { workers_.waitForDone(); }

std::shared_ptr<ImageDecoder> imageDecoder() {
  auto& registry = Registry::instance();
  if (!registry.isRegistered<ImageDecoder>()) registry.registerLazySingleton<ImageDecoder>();
  return registry.get<ImageDecoder>();
}

void DecodedImage::await_suspend(std::coroutine_handle<> waiting) {
  // Capturing this works because the awaiter lives in the suspended coroutine's frame. The image
  // has to be stored before resume(), which goes straight on to await_resume().
  imageDecoder()->decode(std::move(bytes_), cut_, [this, waiting](QImage image) {
    image_ = std::move(image);
    waiting.resume();
  });
}

}  // namespace gs
