#pragma once

#include <QWidget>

namespace gs {

// A part of the home screen that another view fills. It is made once for each working layout
// (or slideshow) and reads the order context again on every refresh.
class HomeSlot : public QWidget {
 public:
  using QWidget::QWidget;
  virtual void refresh() {}
};

// Makes the parts of the home screen that are built elsewhere; tests replace them with light
// stand-ins.
class HomeSlots {
 public:
  virtual ~HomeSlots() = default;
  // The idle greeting slideshow (WidgetIdle).
  virtual HomeSlot* idle(QWidget* parent);
  // The guest panel: WidgetClient for an identified guest, else WidgetAnonym.
  virtual HomeSlot* guestPanel(QWidget* parent);
  // The promotions and recommendations bar (WidgetPromoBar).
  virtual HomeSlot* promoBar(QWidget* parent);
};

}  // namespace gs
