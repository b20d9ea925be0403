/*
 * Draws an SVG asset tinted in one colour and runs a tap action when the mouse is released inside.
 * If loading fails with an exception, it is logged and the widget stays usable as an empty square
 * that still takes taps.
 */
#include "views/widgets/designed/widget_app_icon.h"

#include "core/tools/tools_assets.h"
#include "support/app/uncaught_errors.h"
#include "support/logger/log.h"
#include "views/widgets/designed/kit_style.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace gs {

WidgetAppIcon::WidgetAppIcon(const QString& assetPath, double size, std::optional<QColor> color,
                             TapAction onTap, QWidget* parent)
    : QWidget(parent), size_(int(std::lround(size))), color_(color), onTap_(std::move(onTap)) {
  setObjectName(assetPath);
  try {
    renderer_.load(ToolsAssets::load(assetPath));
  } catch (const std::exception& error) {
    logE(QStringLiteral("Icon not loaded path[") + assetPath + ']', error);
  }
  // Must follow the load, as the height comes from the image's aspect.
  setFixedSize(sizeHint());
}

QColor WidgetAppIcon::color() const {
  return color_.value_or(styleColor("basic_3", "basic_2", "basic_3"));
}

QSize WidgetAppIcon::sizeHint() const {
  return renderer_.isValid() ? svgSizeForWidth(renderer_, size_) : QSize(size_, size_);
}

void WidgetAppIcon::paintEvent(QPaintEvent*) {
  if (!renderer_.isValid()) return;
  QPainter painter(this);
  // Rendered at each paint, so a default tint follows the style at the next repaint.
  painter.drawPixmap(0, 0, renderSvg(renderer_, size(), color()));
}

void WidgetAppIcon::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (onTap_ && rect().contains(event->position().toPoint())) runDetached(runTapAction(onTap_));
}

}  // namespace gs
