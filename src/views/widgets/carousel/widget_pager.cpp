#include "views/widgets/carousel/widget_pager.h"

#include "support/timers/clock.h"

#include <QEasingCurve>
#include <QMouseEvent>

#include <cmath>

namespace gs {

namespace {

// A drag of this share of the width turns the page even when released before the middle.
constexpr double kSwipeShare = 0.15;

// The common ease-in-out curve, cubic (0.42, 0) (0.58, 1).
const QEasingCurve& easeInOut() {
  static const QEasingCurve curve = [] {
    QEasingCurve c(QEasingCurve::BezierSpline);
    c.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    return c;
  }();
  return curve;
}

}  // namespace

WidgetPager::WidgetPager(PageBuilder builder, QWidget* parent)
    : QWidget(parent), builder_(std::move(builder)) {}

void WidgetPager::setSinglePage(bool single) {
  single_ = single;
  if (single_) setPage(0);
}

double WidgetPager::clamped(double page) const { return single_ ? 0 : std::max(0.0, page); }

// A fraction above one half rounds up.
int WidgetPager::nearestPage() const { return static_cast<int>(std::ceil(page_ - 0.5)); }

void WidgetPager::jumpToPage(int page) {
  animation_.reset();
  setPage(page);
}

void WidgetPager::animateToPage(int page, milliseconds duration) {
  const double from = page_;
  const double to = clamped(page);
  const auto started = clock().steady();
  const double total = std::chrono::duration<double, std::micro>(duration).count();
  animation_ = scheduler().periodic(kFrame, [this, from, to, started, total] {
    const double elapsed =
        std::chrono::duration<double, std::micro>(clock().steady() - started).count();
    const bool done = elapsed >= total;
    // The last frame lands exactly on the page; the curve only comes close to 1.
    const double page =
        done ? to : from + (to - from) * easeInOut().valueForProgress(elapsed / total);
    if (done) animation_.reset();  // ends this callback's captures: use locals only below
    setPage(page);
  });
}

void WidgetPager::rebuildPages() {
  for (auto& [index, page] : pages_) delete page;
  pages_.clear();
  layoutPages();
}

void WidgetPager::setPage(double page) {
  page_ = clamped(page);
  layoutPages();
  if (onScroll) onScroll();
  const int nearest = nearestPage();
  if (nearest != reportedPage_) {
    reportedPage_ = nearest;
    if (onPageChanged) onPageChanged(nearest);
  }
}

void WidgetPager::layoutPages() {
  const int first = static_cast<int>(std::floor(page_));
  const int last = single_ ? 0 : static_cast<int>(std::ceil(page_));
  dropPagesOutside(first - 1, last + 1);
  for (int index = first; index <= last; ++index) ensurePage(index);
  placePages();
  // Building a page (and decoding its picture) can take longer than a frame: the neighbours
  // are built once the pager rests (a single page has none), so a turn only moves pages that
  // already exist.
  const bool atRest = !single_ && first == last;
  neighbours_ =
      atRest ? scheduler().singleShot(kFrame, [this, first] { buildNeighbours(first); }) : nullptr;
}

void WidgetPager::buildNeighbours(int page) {
  ensurePage(page - 1);
  ensurePage(page + 1);
  placePages();
}

void WidgetPager::dropPagesOutside(int first, int last) {
  for (auto it = pages_.begin(); it != pages_.end();) {
    if (it->first < first || it->first > last || !it->second) {
      delete it->second;
      it = pages_.erase(it);
    } else {
      ++it;
    }
  }
}

void WidgetPager::ensurePage(int index) {
  if (index < 0) return;
  if (auto built = pages_.find(index); built != pages_.end() && built->second) return;
  QWidget* page = builder_(index);
  if (!page) return;
  page->setParent(this);
  page->show();
  pages_[index] = page;
}

void WidgetPager::placePages() {
  for (const auto& [index, page] : pages_) {
    if (!page) continue;
    const int x = static_cast<int>(std::lround((index - page_) * width()));
    page->setGeometry(x, 0, width(), height());
  }
}

void WidgetPager::resizeEvent(QResizeEvent*) { layoutPages(); }

void WidgetPager::mousePressEvent(QMouseEvent* event) {
  if (single_) return;
  animation_.reset();
  dragStartX_ = event->position().x();
  dragStartPage_ = page_;
}

void WidgetPager::mouseMoveEvent(QMouseEvent* event) {
  if (!dragStartX_ || width() <= 0) return;
  setPage(dragStartPage_ - (event->position().x() - *dragStartX_) / width());
}

void WidgetPager::mouseReleaseEvent(QMouseEvent*) {
  if (!dragStartX_) return;
  dragStartX_.reset();
  const double moved = page_ - dragStartPage_;
  int target = nearestPage();
  if (std::abs(moved) > kSwipeShare && target == std::lround(dragStartPage_)) {
    target += moved > 0 ? 1 : -1;
  }
  animateToPage(target, kSnapDuration);
}

}  // namespace gs
