#pragma once

#include "app/models/order.h"

#include <QLabel>
#include <QWidget>

#include <cstdint>
#include <optional>

namespace gs {

class StyledLabel;
class WidgetAnimatedCounter;

// A rounded box with a title at the top left and a figure at the bottom right.
class LoyaltyBox : public QWidget {
 public:
  LoyaltyBox(QLabel* figure, QWidget* parent = nullptr);

  // `figureFont`: the figure's design font, which it is shrunk from where the box is small.
  void setLook(const QString& title, const QColor& background, const QColor& text,
               const QFont& figureFont);
  StyledLabel* title() const { return title_; }
  const QColor& background() const { return background_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void placeContent();
  void fitFigure(int heightRoom, int widthRoom);

  StyledLabel* title_;
  QLabel* figure_;
  QColor background_;
  std::optional<QFont> figureFont_;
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
  // What the boxes show of an order.
  struct Shown {
    bool loyaltyEnabled = false;
    bool bonusEarnEnabled = false;
    std::int64_t promotionsApplied = 0;
    std::int64_t pointsEarned = 0;
    bool client = false;
    friend bool operator==(const Shown&, const Shown&) = default;
  };

  void updatePromotions(const Loyalty& loyalty);
  void updateBonus(const Order& order);

  // Kept while an order leaves the boxes as they are: they are neither laid out nor drawn again.
  std::optional<Shown> shown_;
  StyledLabel* promotionsFigure_;
  WidgetAnimatedCounter* bonusCounter_;
  LoyaltyBox* promotionsBox_;
  LoyaltyBox* bonusBox_;
};

}  // namespace gs
