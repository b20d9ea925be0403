#pragma once

#include "app/models/order.h"

#include <QLabel>
#include <QWidget>

namespace gs {

class StyledLabel;
class WidgetAnimatedCounter;

// A rounded box with a title at the top left and a figure at the bottom right.
class LoyaltyBox : public QWidget {
 public:
  LoyaltyBox(QLabel* figure, QWidget* parent = nullptr);

  void setLook(const QString& title, const QColor& background, const QColor& text);
  StyledLabel* title() const { return title_; }
  const QColor& background() const { return background_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void placeContent();
  void fitFigureUnderTitle(int room);
  void fitFigureToWidth(int room);

  StyledLabel* title_;
  QLabel* figure_;
  QColor background_;
};

// The promotions-applied and points-to-earn boxes under the order lines.
class WidgetLoyaltyBoxes : public QWidget {
 public:
  explicit WidgetLoyaltyBoxes(QWidget* parent = nullptr);

  void setOrder(const Order& order);

  LoyaltyBox* promotionsBox() const { return promotionsBox_; }
  LoyaltyBox* bonusBox() const { return bonusBox_; }
  WidgetAnimatedCounter* bonusCounter() const { return bonusCounter_; }

 private:
  void updatePromotions(const Loyalty& loyalty);
  void updateBonus(const Order& order);

  StyledLabel* promotionsFigure_;
  WidgetAnimatedCounter* bonusCounter_;
  LoyaltyBox* promotionsBox_;
  LoyaltyBox* bonusBox_;
};

}  // namespace gs
