#pragma once

#include "views/widgets/designed/kit_animation.h"

#include <QWidget>

namespace gs {

// A loading block: full width, the given height (or the whole box it is given), a light band
// sweeping across it.
class WidgetShimmerPlaceholder : public QWidget {
 public:
  static constexpr milliseconds kSweep{1500};

  explicit WidgetShimmerPlaceholder(double height, QWidget* parent = nullptr);
  // Fills whatever box its parent gives it, as a placeholder for a picture not yet loaded.
  static WidgetShimmerPlaceholder* filling(QWidget* parent = nullptr);

  QColor baseColor() const;
  QColor highlightColor() const;
  double sweep() const { return sweep_.value(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  explicit WidgetShimmerPlaceholder(QWidget* parent);

  KitAnimation sweep_;
};

}  // namespace gs
