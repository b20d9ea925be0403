#pragma once

#include "support/image_cache/image_fit.h"
#include "support/threads/worker_threads.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QImage>
#include <QSize>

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
  // Destroyed, it waits for the decodes running; results not yet delivered are dropped.
  ImageDecoder();

  // `done` runs later, on this thread's event loop, with the decoded image (null on failure).
  void decode(QByteArray bytes, ImageCut cut, Done done);
  // Blocks until every decode asked for has run and its `done` has been called, including
  // decodes that those calls asked for. For tests and tools that need the pictures now.
  void waitForDone();

 private:
  WorkerThreads workers_;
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
