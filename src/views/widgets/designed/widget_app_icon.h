#pragma once

#include "views/widgets/designed/haptic_widget.h"

#include <QColor>
#include <QSvgRenderer>
#include <QWidget>

#include <optional>

namespace gs {

// A vector asset at a given width, tinted with one colour (the style's icon colour unless
// given), on a transparent tap area.
class WidgetAppIcon : public QWidget {
 public:
  WidgetAppIcon(const QString& assetPath, double size, std::optional<QColor> color = std::nullopt,
                TapAction onTap = {}, QWidget* parent = nullptr);

  QColor color() const;
  bool hasImage() const { return renderer_.isValid(); }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QSvgRenderer renderer_;
  int size_;
  std::optional<QColor> color_;
  TapAction onTap_;
};

}  // namespace gs
