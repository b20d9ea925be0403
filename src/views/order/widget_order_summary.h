/*
 * Declares the panel of order totals, whose lines are built once by the constructor and whose
 * figures change only through setOrder.
 */
#pragma once

#include "app/models/order.h"

#include <QWidget>

class QHBoxLayout;

namespace gs {

class StyledLabel;
class WidgetAnimatedCounter;

// The order amount, the discount, the points paid with and the amount due.
class WidgetOrderSummary : public QWidget {
 public:
  explicit WidgetOrderSummary(QWidget* parent = nullptr);

  // Reads the order during the call and keeps no reference to it, so call it again after each
  // change.
  void setOrder(const Order& order);

 private:
  QHBoxLayout* addLine(StyledLabel* caption, bool fixedHeight);
  void addDivider();
  void applyFixedStyles();
  void updateDiscount(const Decimal& discount);
  void updatePoints(double spent);
  void updateTotal(const Decimal& due);

  // The labels and counters are owned through Qt's parent chain, so these pointers need no delete.
  StyledLabel* amountCaption_;
  StyledLabel* amountValue_;
  StyledLabel* amountCurrency_;
  StyledLabel* discountCaption_;
  WidgetAnimatedCounter* discountValue_;
  StyledLabel* discountCurrency_;
  StyledLabel* pointsCaption_;
  StyledLabel* pointsValue_;
  StyledLabel* totalCaption_;
  WidgetAnimatedCounter* totalValue_;
};

}  // namespace gs
