#pragma once

#include "views/widgets/designed/kit_animation.h"

#include <QPixmap>
#include <QSvgRenderer>
#include <QWidget>

#include <memory>

namespace gs {

// The loading indicator: the design's own animation file when it names one, else four marks
// in two columns turning once a second.
class WidgetAppProgressIndicator : public QWidget {
 public:
  static constexpr milliseconds kTurn{1000};

  enum class Kind { Default, Raster, Vector, Empty };

  explicit WidgetAppProgressIndicator(QWidget* parent = nullptr);

  Kind kind() const { return kind_; }
  // The asset the design's "preloader_file" names ("assets/images/" + its last part), or "".
  static QString preloaderAsset();

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void choose();
  void paintMarks(QPainter& painter);

  Kind kind_ = Kind::Default;
  QPixmap raster_;
  std::unique_ptr<QSvgRenderer> vector_;
  KitAnimation turn_;
};

}  // namespace gs
