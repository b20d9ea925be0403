#pragma once

#include "app/models/order.h"
#include "views/order/widget_order_item_price_width_controller.h"

#include <QWidget>

#include <functional>

class QHBoxLayout;

namespace gs {

class StyledLabel;
class WidgetAppIcon;
class WidgetLoyaltyBoxes;
class WidgetOrderLineList;
class WidgetOrderSummary;

// The order column of the home screen: title bar with the order number (and the service
// buttons on request), the lines, the loyalty boxes and the summary.
class WidgetOrder : public QWidget {
 public:
  // What the two service buttons open.
  struct ServiceActions {
    std::function<void()> developer;
    std::function<void()> settings;
  };

  explicit WidgetOrder(QWidget* parent = nullptr);

  // A new configuration from the home screen: starts a new measuring cycle, updates what the
  // current order changed and follows the newest line.
  void configure(bool showServiceButtons);
  void setServiceActions(ServiceActions actions) { actions_ = std::move(actions); }
  // The colour the panel is drawn on; see WidgetOrderLineList::setGround.
  void setGround(const QColor& ground);

  // The order shown: the current context's, or an empty one.
  static Order currentOrder();
  // Price cells the list will measure per cycle: every line plus its own modifiers.
  static int expectedPriceCells(const Order& order);

  const WidgetOrderItemPriceWidthController& priceWidthController() const { return controller_; }
  WidgetOrderLineList* lineList() const { return list_; }

 private:
  QWidget* buildTitleBar();
  WidgetAppIcon* developerButton();
  WidgetAppIcon* settingsButton();
  void rebuild();
  void updateTitleBar(const Order& order);

  WidgetOrderItemPriceWidthController controller_;
  ServiceActions actions_;
  bool showServiceButtons_ = false;
  QWidget* titleBar_ = nullptr;
  StyledLabel* title_ = nullptr;
  WidgetAppIcon* developerButton_ = nullptr;
  WidgetAppIcon* settingsButton_ = nullptr;
  WidgetOrderLineList* list_;
  WidgetLoyaltyBoxes* boxes_;
  WidgetOrderSummary* summary_;
};

}  // namespace gs
