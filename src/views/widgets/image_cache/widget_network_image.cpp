#include "views/widgets/image_cache/widget_network_image.h"

#include <QPainter>
#include <QPainterPath>

namespace gs {

WidgetNetworkImage::WidgetNetworkImage(QString url, ImageFit fit, Hooks hooks,
                                       std::shared_ptr<ImageFileSource> source, QWidget* parent)
    : QWidget(parent), url_(std::move(url)), fit_(fit), hooks_(std::move(hooks)) {
  if (hooks_.placeholder) setOverlay(hooks_.placeholder());
  [[maybe_unused]] auto task =
      load(QPointer(this), url_, source ? std::move(source) : defaultImageSource());
}

QCoro::Task<> WidgetNetworkImage::load(QPointer<WidgetNetworkImage> self, QString url,
                                       std::shared_ptr<ImageFileSource> source) {
  QString error;
  try {
    auto loading = loadImage(url, std::move(source));
    const QImage image = co_await std::move(loading);
    if (self) self->showImage(image);
    co_return;
  } catch (const std::exception& failure) {
    error = QString::fromUtf8(failure.what());
  }
  // Failure hooks may rebuild the parent; never from inside the one building this view.
  if (self) {
    QMetaObject::invokeMethod(
        self, [self, error] { if (self) self->fail(error); }, Qt::QueuedConnection);
  }
}

void WidgetNetworkImage::setAlignment(Qt::Alignment alignment) {
  alignment_ = alignment;
  scaled_ = {};
  update();
}

void WidgetNetworkImage::setCornerRadius(double radius) {
  cornerRadius_ = radius;
  update();
}

void WidgetNetworkImage::showImage(const QImage& image) {
  state_ = State::shown;
  image_ = image;
  scaled_ = {};
  setOverlay(nullptr);
  update();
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

void WidgetNetworkImage::resizeEvent(QResizeEvent*) {
  scaled_ = {};
  if (overlay_) overlay_->setGeometry(rect());
}

QRectF WidgetNetworkImage::imageRect() const {
  const QSizeF box = size();
  QSizeF drawn = image_.size();
  if (fit_ == ImageFit::cover) {
    drawn.scale(box, Qt::KeepAspectRatioByExpanding);
  } else {
    drawn = QSizeF(box.width(), box.width() * image_.height() / std::max(1, image_.width()));
  }
  double top = (box.height() - drawn.height()) / 2;
  if (alignment_.testFlag(Qt::AlignBottom)) top = box.height() - drawn.height();
  return {QPointF((box.width() - drawn.width()) / 2, top), drawn};
}

void WidgetNetworkImage::paintEvent(QPaintEvent*) {
  if (image_.isNull() || width() <= 0 || height() <= 0) return;
  const QRectF target = imageRect();
  if (scaled_.size() != target.size().toSize()) {
    scaled_ = QPixmap::fromImage(image_.scaled(target.size().toSize(), Qt::IgnoreAspectRatio,
                                               Qt::SmoothTransformation));
  }
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (cornerRadius_ > 0) {
    QPainterPath clip;
    const double radius = std::min({cornerRadius_, width() / 2.0, height() / 2.0});
    clip.addRoundedRect(rect(), radius, radius);
    painter.setClipPath(clip);
  }
  painter.drawPixmap(target.topLeft(), scaled_);
}

}  // namespace gs
