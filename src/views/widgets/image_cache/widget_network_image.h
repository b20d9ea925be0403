#pragma once

#include "support/image_cache/base_cache_manager.h"
#include "support/image_cache/display_image.h"
#include "support/image_cache/image_fit.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace gs {

// An image from a URL, loaded through the shared image cache and decoded at the size it is
// drawn, with a placeholder while it loads and hooks for a failure. A new size (a resize, a
// new device pixel ratio) loads the picture again at that size. A picture without transparency
// that covers the whole box makes the view opaque: what lies beneath is not drawn.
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
  // The picture as decoded, in device pixels; null until shown.
  const QImage& picture() const { return picture_.image; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Loads at the current size on the loop's next turn, after the layout has placed the view;
  // many calls before then load once.
  void scheduleLoad();
  void loadAtCurrentSize();
  static QCoro::Task<> load(QPointer<WidgetNetworkImage> self, QSizeF box);
  void showPicture(DisplayImage picture);
  void updateOpaque();
  void fail(const QString& error);
  void setOverlay(QWidget* overlay);
  QSizeF deviceBox() const;

  QString url_;
  ImageFit fit_;
  Hooks hooks_;
  std::shared_ptr<ImageFileSource> source_;
  Qt::Alignment alignment_ = Qt::AlignCenter;
  double cornerRadius_ = 0;
  State state_ = State::loading;
  DisplayImage picture_;
  QSizeF loadedBox_;  // the device box of the picture shown or being loaded
  bool loading_ = false;
  bool loadScheduled_ = false;
  QPointer<QWidget> overlay_;
};

}  // namespace gs
