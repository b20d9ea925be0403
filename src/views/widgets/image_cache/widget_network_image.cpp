#include "views/widgets/image_cache/widget_network_image.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace gs {

WidgetNetworkImage::WidgetNetworkImage(QString url, ImageFit fit, Hooks hooks,
                                       std::shared_ptr<ImageFileSource> source, QWidget* parent)
    : QWidget(parent),
      url_(std::move(url)),
      fit_(fit),
      hooks_(std::move(hooks)),
      source_(source ? std::move(source) : defaultImageSource()) {
  if (hooks_.placeholder) setOverlay(hooks_.placeholder());
  scheduleLoad();
}

void WidgetNetworkImage::scheduleLoad() {
  if (loadScheduled_ || state_ == State::failed) return;
  loadScheduled_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        loadScheduled_ = false;
        loadAtCurrentSize();
      },
      Qt::QueuedConnection);
}

void WidgetNetworkImage::loadAtCurrentSize() {
  const QSizeF box = deviceBox();
  if (loading_ || state_ == State::failed || box.isEmpty() || box == loadedBox_) return;
  loading_ = true;
  loadedBox_ = box;
  [[maybe_unused]] auto task = load(QPointer(this), box);
}

QCoro::Task<> WidgetNetworkImage::load(QPointer<WidgetNetworkImage> self, QSizeF box) {
  QString error;
  try {
    auto loading = loadDisplayImage(self->url_, box, self->fit_, self->alignment_, self->source_);
    DisplayImage picture = co_await std::move(loading);
    // A view gone before its picture came drops it; the memory cache keeps it.
    if (self) self->showPicture(std::move(picture));
    co_return;
  } catch (const std::exception& failure) {
    error = QString::fromUtf8(failure.what());
  }
  if (!self) co_return;
  self->loading_ = false;
  // Failure hooks may rebuild the parent; never from inside the one building this view.
  QMetaObject::invokeMethod(
      self,
      [self, error] {
        if (self) self->fail(error);
      },
      Qt::QueuedConnection);
}

void WidgetNetworkImage::setAlignment(Qt::Alignment alignment) {
  if (alignment == alignment_) return;
  alignment_ = alignment;
  // A cropped picture shows another part.
  loadedBox_ = {};
  scheduleLoad();
  updateOpaque();
  update();
}

void WidgetNetworkImage::setCornerRadius(double radius) {
  cornerRadius_ = radius;
  updateOpaque();
  update();
}

void WidgetNetworkImage::showPicture(DisplayImage picture) {
  loading_ = false;
  state_ = State::shown;
  picture_ = std::move(picture);
  setOverlay(nullptr);
  updateOpaque();
  update();
  // Resized while it loaded.
  if (deviceBox() != loadedBox_) scheduleLoad();
}

void WidgetNetworkImage::fail(const QString& error) {
  state_ = State::failed;
  const QPointer<WidgetNetworkImage> self(this);
  // A copy: the listener may delete this view, and its hooks with it.
  if (auto listener = hooks_.errorListener) listener(error);
  if (!self) return;
  setOverlay(hooks_.errorWidget ? hooks_.errorWidget(error) : nullptr);
  update();
}

void WidgetNetworkImage::setOverlay(QWidget* overlay) {
  delete overlay_;
  overlay_ = overlay;
  if (!overlay) return;
  overlay->setParent(this);
  overlay->setGeometry(rect());
  overlay->show();
}

QSizeF WidgetNetworkImage::deviceBox() const { return QSizeF(size()) * devicePixelRatioF(); }

// A full-screen slideshow would otherwise fill its background under the pictures on every
// frame of a turn.
void WidgetNetworkImage::updateOpaque() {
  const QImage& image = picture_.image;
  const bool covers =
      !image.isNull() && !image.hasAlphaChannel() && cornerRadius_ <= 0 &&
      fittedImageRect(picture_.natural, size(), fit_, alignment_).contains(QRectF(rect()));
  setAttribute(Qt::WA_OpaquePaintEvent, covers);
}

void WidgetNetworkImage::resizeEvent(QResizeEvent*) {
  if (overlay_) overlay_->setGeometry(rect());
  updateOpaque();
  scheduleLoad();
}

void WidgetNetworkImage::paintEvent(QPaintEvent*) {
  // A new device pixel ratio changes the box without a resize.
  if (deviceBox() != loadedBox_) scheduleLoad();
  const QImage& image = picture_.image;
  if (image.isNull() || width() <= 0 || height() <= 0) return;
  const QRectF target = fittedImageRect(picture_.natural, size(), fit_, alignment_);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (cornerRadius_ > 0) {
    QPainterPath clip;
    const double radius = std::min({cornerRadius_, width() / 2.0, height() / 2.0});
    clip.addRoundedRect(rect(), radius, radius);
    painter.setClipPath(clip);
  }
  const double ratio = devicePixelRatioF();
  const ImageCut& cut = picture_.cut;
  const QRectF part = cut.part.isEmpty() ? QRectF(QPointF(), QSizeF(cut.size)) : QRectF(cut.part);
  if (cut == imageCut(picture_.natural, deviceBox(), fit_, alignment_)) {
    // Pixel for pixel: the part lies where it lies in the whole picture, unscaled.
    painter.drawImage(QRectF(target.topLeft() + part.topLeft() / ratio, part.size() / ratio),
                      image);
    return;
  }
  // The picture of the previous size, until the one of this size is decoded.
  const double scaleX = target.width() / cut.size.width();
  const double scaleY = target.height() / cut.size.height();
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(QRectF(target.x() + part.x() * scaleX, target.y() + part.y() * scaleY,
                           part.width() * scaleX, part.height() * scaleY),
                    image);
}

}  // namespace gs
