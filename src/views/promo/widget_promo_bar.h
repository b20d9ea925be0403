#pragma once

#include "app/models/loyalty.h"

#include <QList>
#include <QWidget>

#include <memory>
#include <variant>

namespace gs {

class NameSizeGroup;
class WidgetCarousel;

// The carousel of the home screen's left column: recommended dishes four to a page, then one
// promotion a page, turning by itself without end.
class WidgetPromoBar : public QWidget {
 public:
  // One page: a group of one to four recommendations, or one promotion.
  using Item = std::variant<QList<Recommendation>, Promotion>;
  static constexpr int kGroupSize = 4;

  WidgetPromoBar(QList<Promotion> promotions, QList<Recommendation> recommendations,
                 QWidget* parent = nullptr);

  // New inputs: the pages are built again, the position stays.
  void setInputs(QList<Promotion> promotions, QList<Recommendation> recommendations);

  const QList<Item>& allItems() const { return allItems_; }
  WidgetCarousel* carousel() const { return carousel_; }

  static QList<Item> buildItems(const QList<Promotion>& promotions,
                                const QList<Recommendation>& recommendations);
  // The side of the square a page's content stands in, at most.
  static double pageSide();
  // Room kept under the cards for the page indicator, by style.
  static double indicatorPadding();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* buildPage(int index);
  QWidget* buildGroup(const QList<Recommendation>& group);
  void precache() const;
  double cornerRadius() const;

  QList<Promotion> promotions_;
  QList<Recommendation> recommendations_;
  QList<Item> allItems_;
  std::shared_ptr<NameSizeGroup> nameGroup_;
  WidgetCarousel* carousel_;
};

}  // namespace gs
