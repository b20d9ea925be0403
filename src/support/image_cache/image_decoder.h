#pragma once

#include "support/image_cache/image_fit.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QThreadPool>

#include <coroutine>
#include <functional>
#include <memory>

namespace gs {

// The size an image file declares in its header, without decoding it; invalid when the bytes
// are not an image.
QSize imageFileSize(const QByteArray& bytes);

// Decodes the file straight at the cut's size (the file's own size when invalid) and keeps the
// cut's part; a null image when the bytes do not decode. Safe on any thread.
QImage decodeImageFile(const QByteArray& bytes, const ImageCut& cut = {});

// Decodes image files on worker threads, so that a large picture never holds up a frame.
// Results come back on the thread that asked, through its event loop.
class ImageDecoder {
 public:
  using Done = std::function<void(QImage)>;

  // One thread fewer than the cores, at least one: the display shares a small PC with the POS.
  ImageDecoder();
  // Waits for the decodes running; results not yet delivered are dropped.
  ~ImageDecoder();
  ImageDecoder(const ImageDecoder&) = delete;
  ImageDecoder& operator=(const ImageDecoder&) = delete;

  // `done` runs later, on this thread's event loop, with the decoded image (null on failure).
  void decode(QByteArray bytes, ImageCut cut, Done done);
  // Blocks until every decode asked for has run and its `done` has been called, including
  // decodes that those calls asked for. For tests and tools that need the pictures now.
  void waitForDone();

 private:
  QObject receiver_;  // results are queued to it, on the thread that owns the decoder
  int pending_ = 0;
  QThreadPool pool_;  // declared last: destroyed first, waiting for its threads
};

// The decoder shared by every view (registered on first use).
std::shared_ptr<ImageDecoder> imageDecoder();

// Awaits the shared decoder's result for the bytes cut to `cut`. When the decoder goes first (the
// registry is reset), the waiting coroutine is never resumed.
class DecodedImage {
 public:
  DecodedImage(QByteArray bytes, ImageCut cut) : bytes_(std::move(bytes)), cut_(cut) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> waiting);
  QImage await_resume() { return std::move(image_); }

 private:
  QByteArray bytes_;
  ImageCut cut_;
  QImage image_;
};

}  // namespace gs
