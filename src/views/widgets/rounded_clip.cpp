/*
 * Turns a rounded rectangle into a widget mask; the mask does not follow the widget, so call again
 * after a resize.
 */
#include "views/widgets/rounded_clip.h"

#include <QPainterPath>
#include <QRegion>
#include <QWidget>

namespace gs {

void clipRounded(QWidget* widget, double radius) {
  if (radius <= 0 || widget->size().isEmpty()) {
    widget->clearMask();
    return;
  }
  QPainterPath path;
  path.addRoundedRect(QRectF(widget->rect()), radius, radius);
  widget->setMask(QRegion(path.toFillPolygon().toPolygon()));
}

}  // namespace gs
