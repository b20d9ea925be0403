#pragma once

#include "support/image_cache/base_cache_manager.h"

#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace gs {

enum class ImageFit {
  cover,     // fills the box, cropped
  fitWidth,  // as wide as the box, aligned as asked
};

// An image from a URL, loaded through the shared image cache, with a placeholder while it
// loads and hooks for a failure.
class WidgetNetworkImage : public QWidget {
  Q_OBJECT

 public:
  struct Hooks {
    // Shown while loading; none leaves the box empty.
    std::function<QWidget*()> placeholder;
    // Told of a failure first; may lead to this view being deleted.
    std::function<void(const QString& error)> errorListener;
    // What to show after a failure; none (or a null result) leaves the box empty.
    std::function<QWidget*(const QString& error)> errorWidget;
  };
  enum class State { loading, shown, failed };

  WidgetNetworkImage(QString url, ImageFit fit, Hooks hooks = {},
                     std::shared_ptr<ImageFileSource> source = nullptr, QWidget* parent = nullptr);

  void setAlignment(Qt::Alignment alignment);
  // Clips the drawn image to rounded corners (999 gives a circle).
  void setCornerRadius(double radius);

  State state() const { return state_; }
  const QString& url() const { return url_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  static QCoro::Task<> load(QPointer<WidgetNetworkImage> self, QString url,
                            std::shared_ptr<ImageFileSource> source);
  void showImage(const QImage& image);
  void fail(const QString& error);
  void setOverlay(QWidget* overlay);
  QRectF imageRect() const;

  QString url_;
  ImageFit fit_;
  Hooks hooks_;
  Qt::Alignment alignment_ = Qt::AlignCenter;
  double cornerRadius_ = 0;
  State state_ = State::loading;
  QImage image_;
  QPixmap scaled_;  // the image at its drawn size, made once per size
  QPointer<QWidget> overlay_;
};

}  // namespace gs
