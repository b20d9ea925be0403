#pragma once

#include "support/timers/scheduler.h"
#include "views/widgets/carousel/widget_pager.h"
#include "views/widgets/slider/widget_slider_indicator.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace gs {

// An endless carousel of items: page i shows item i modulo the item count, the page turns by
// itself every 6 s (each turn, automatic or swiped, restarts the wait) and the page indicator
// sits centred over the bottom. A single page or no item at all never turns, and then no timer
// waits for a turn.
class WidgetCarousel : public QWidget {
 public:
  static constexpr milliseconds kPagePeriod{6000};
  static constexpr milliseconds kTurnDuration{500};

  struct Items {
    std::function<int()> count;
    std::function<QWidget*(int index)> build;
  };

  WidgetCarousel(Items items, int initialPage, QWidget* parent = nullptr);

  // The items changed: pages are built again, the position stays.
  void itemsChanged();
  void setIndicatorBottomPadding(double padding);
  // Exactly one page that cannot be swiped.
  void setSinglePage(bool single);

  int currentIndex() const { return currentIndex_; }
  WidgetPager* pager() const { return pager_; }
  WidgetSliderIndicator* indicator() const { return indicator_; }

  // After the shown item changed.
  std::function<void()> onIndexChanged;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  bool turns() const;
  void startAutoScroll();
  void keepAutoScrollInStep();
  void tick();
  void onScroll();
  void placeIndicator();

  Items items_;
  WidgetPager* pager_;
  WidgetSliderIndicator* indicator_;
  double indicatorPadding_ = 20;
  int currentIndex_ = 0;
  std::unique_ptr<Timer> autoScroll_;
};

// A non-negative remainder.
int wrapIndex(int page, int count);

}  // namespace gs
