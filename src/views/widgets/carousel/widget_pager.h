#pragma once

#include "support/timers/scheduler.h"

#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <map>
#include <memory>

namespace gs {

// Horizontal pages the full width of the view, from page 0 on without end (or exactly one).
// Only the visible pages and, once the pager rests, their neighbours exist; turns animate on
// the scheduler and a drag with the mouse or a finger swipes.
class WidgetPager : public QWidget {
 public:
  using PageBuilder = std::function<QWidget*(int page)>;
  static constexpr milliseconds kSnapDuration{300};

  WidgetPager(PageBuilder builder, QWidget* parent = nullptr);

  // One page that cannot be swiped instead of an endless row.
  void setSinglePage(bool single);
  bool singlePage() const { return single_; }
  double page() const { return page_; }
  void jumpToPage(int page);
  // Eases in and out to the page.
  void animateToPage(int page, milliseconds duration);
  // Throws the built pages away; they are built again from the builder.
  void rebuildPages();

  // After every move of the position.
  std::function<void()> onScroll;
  // When the nearest whole page changes.
  std::function<void(int page)> onPageChanged;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void setPage(double page);
  void layoutPages();
  void buildNeighbours(int page);
  void dropPagesOutside(int first, int last);
  void ensurePage(int index);
  void placePages();
  double clamped(double page) const;
  int nearestPage() const;

  PageBuilder builder_;
  bool single_ = false;
  double page_ = 0;
  int reportedPage_ = 0;
  std::map<int, QPointer<QWidget>> pages_;
  std::unique_ptr<Timer> animation_;
  std::unique_ptr<Timer> neighbours_;
  std::optional<double> dragStartX_;
  double dragStartPage_ = 0;
};

}  // namespace gs
