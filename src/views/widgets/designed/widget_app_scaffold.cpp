/*
 * Paints one flat background over its whole area and keeps the body stretched over it on each
 * resize. The colours for the system bars are only computed on request; nothing here applies them.
 */
#include "views/widgets/designed/widget_app_scaffold.h"

#include "core/services/style_switch.h"
#include "views/widgets/designed/kit_style.h"

#include <QPainter>

namespace gs {

WidgetAppScaffold::WidgetAppScaffold(const QString& key, QWidget* body, QColor background,
                                     std::optional<QColor> reference, bool styleSystemBars,
                                     QWidget* parent)
    : QWidget(parent),
      body_(body),
      background_(background),
      reference_(reference),
      styleSystemBars_(styleSystemBars) {
  setObjectName(key);
  // It covers itself: what lies under it need not be drawn first.
  setAttribute(Qt::WA_OpaquePaintEvent, background_.alpha() == 255);
  // The scaffold becomes the body's parent and so deletes it with itself. The guarded pointer
  // turns null if the body is destroyed earlier, hence the check on resize.
  if (body_) body_->setParent(this);
}

std::optional<WidgetAppScaffold::SystemBars> WidgetAppScaffold::systemBars() const {
  if (!styleSystemBars_) return std::nullopt;
  const QColor navigation = styleColor("light", isLight() ? "superdark" : "basic_3", "basic_3");
  // The reference colour, when given, replaces the background only in the choice of dark status
  // icons; the page is still painted with the background.
  return SystemBars{navigation, Qt::transparent, isLightColor(reference_.value_or(background_))};
}

void WidgetAppScaffold::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), background_);
}

void WidgetAppScaffold::resizeEvent(QResizeEvent*) {
  if (body_) body_->setGeometry(rect());
}

}  // namespace gs
