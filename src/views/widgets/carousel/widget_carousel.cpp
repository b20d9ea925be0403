/*
 * Couples a pager, a page indicator and a repeating timer. The pager holds the position: its
 * scroll callback refreshes the indicator and the current index, and its page callback starts the
 * wait anew. The timer only asks the pager to move on, so automatic turns and swipes come back
 * through the same two callbacks.
 */
#include "views/widgets/carousel/widget_carousel.h"

#include <cmath>

namespace gs {

// The % operator keeps the sign of `page`, so with 5 items page -1 gives -1 and is lifted to 4. No
// items gives 0.
int wrapIndex(int page, int count) {
  if (count <= 0) return 0;
  const int rest = page % count;
  return rest < 0 ? rest + count : rest;
}

WidgetCarousel::WidgetCarousel(Items items, int initialPage, QWidget* parent)
    : QWidget(parent),
      items_(std::move(items)),
      pager_(new WidgetPager(
          [this](int page) {
            const int count = items_.count();
            return count > 0 ? items_.build(wrapIndex(page, count)) : nullptr;
          },
          this)),
      indicator_(new WidgetSliderIndicator(0, 0, 6, this)) {
  // The jump comes before the callbacks are set, so their work is done once by hand below.
  pager_->jumpToPage(initialPage);
  pager_->onScroll = [this] { onScroll(); };
  pager_->onPageChanged = [this](int) { startAutoScroll(); };
  onScroll();
  startAutoScroll();
}

void WidgetCarousel::itemsChanged() {
  pager_->rebuildPages();
  onScroll();
  keepAutoScrollInStep();
}

void WidgetCarousel::setIndicatorBottomPadding(double padding) {
  indicatorPadding_ = padding;
  placeIndicator();
}

void WidgetCarousel::setSinglePage(bool single) {
  pager_->setSinglePage(single);
  keepAutoScrollInStep();
}

bool WidgetCarousel::turns() const { return !pager_->singlePage() && items_.count() > 0; }

void WidgetCarousel::startAutoScroll() {
  // Assigning a new timer drops the old one, which restarts the wait.
  autoScroll_ = turns() ? scheduler().periodic(kPagePeriod, [this] { tick(); }) : nullptr;
}

// A carousel that keeps turning keeps its wait; one that starts or stops turning arms or drops
// its timer.
void WidgetCarousel::keepAutoScrollInStep() {
  if (turns() != (autoScroll_ != nullptr)) startAutoScroll();
}

void WidgetCarousel::tick() {
  const int count = items_.count();
  if (count <= 0) return;
  int page = static_cast<int>(pager_->page());
  // Wrapping keeps the same item in view: with 5 items page 6 jumps to 1, then eases to 2.
  if (page > count) {
    page = wrapIndex(page, count);
    pager_->jumpToPage(page);
  }
  pager_->animateToPage(page + 1, kTurnDuration);
}

void WidgetCarousel::onScroll() {
  const int count = items_.count();
  // Rounds as the pager does: 2.5 stays on 2, 2.6 goes to 3.
  const int nearest = static_cast<int>(std::ceil(pager_->page() - 0.5));
  const int index = wrapIndex(nearest, count);
  indicator_->setPosition(count, index);
  placeIndicator();
  if (index == currentIndex_) return;
  currentIndex_ = index;
  if (onIndexChanged) onIndexChanged();
}

void WidgetCarousel::placeIndicator() {
  const QSize size = indicator_->sizeHint();
  indicator_->setGeometry((width() - size.width()) / 2,
                          static_cast<int>(height() - indicatorPadding_ - size.height()),
                          size.width(), size.height());
  indicator_->raise();
}

void WidgetCarousel::resizeEvent(QResizeEvent*) {
  pager_->setGeometry(rect());
  placeIndicator();
}

}  // namespace gs
