/*
 * Fills its whole area with one flat tone and keeps the progress indicator at its preferred size
 * in the middle, centring it again on each resize.
 */
#include "views/service/widget_progress_dialog.h"

#include "core/services/style_switch.h"
#include "views/widgets/designed/kit_style.h"
#include "views/widgets/designed/widget_app_progress_indicator.h"

#include <QPainter>

namespace gs {

WidgetProgressDialog::WidgetProgressDialog(QWidget* parent)
    : QWidget(parent), indicator_(new WidgetAppProgressIndicator(this)) {
  setObjectName(QStringLiteral("WidgetProgressDialog"));
}

QColor WidgetProgressDialog::tone() {
  // Looked up at every paint, so a changed configuration shows with the next repaint.
  return currentDesignConfig().preloaderTone().value_or(modalBarrierColor());
}

void WidgetProgressDialog::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), tone());
}

void WidgetProgressDialog::resizeEvent(QResizeEvent*) {
  const QSize size = indicator_->sizeHint();
  indicator_->setGeometry(
      QRect(rect().center() - QPoint(size.width() / 2, size.height() / 2), size));
}

}  // namespace gs
