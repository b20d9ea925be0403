#pragma once

#include "views/widgets/designed/kit_animation.h"

#include <QWidget>

namespace gs {

// A loading block: full width, the given height, a light band sweeping across it.
class WidgetShimmerPlaceholder : public QWidget {
 public:
  static constexpr milliseconds kSweep{1500};

  explicit WidgetShimmerPlaceholder(double height, QWidget* parent = nullptr);

  QColor baseColor() const;
  QColor highlightColor() const;
  double sweep() const { return sweep_.value(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  KitAnimation sweep_;
};

}  // namespace gs
