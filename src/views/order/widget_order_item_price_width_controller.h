#pragma once

#include "support/timers/scheduler.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace gs {

// Finds one width for every price cell of the order list: each drawn cell is measured once
// after its frame; when as many cells were measured as the list expects, the widest becomes
// the minimum width of all and `onComplete` applies it.
class WidgetOrderItemPriceWidthController {
 public:
  explicit WidgetOrderItemPriceWidthController(std::function<void()> onComplete);

  // Registers the cell for a measurement after the current frame and returns it.
  QWidget* layout(QWidget* cell);
  // One measurement; ignored once the cycle is complete.
  void checkWidth(double width);
  // Starts a new measuring cycle.
  void reset();

  void setExpectedCount(int count) { expectedCount_ = count; }
  int expectedCount() const { return expectedCount_; }
  int measuredCount() const { return measuredCount_; }
  bool fullCreated() const { return fullCreated_; }
  // The common width once the cycle is complete; none before (and when nothing was wider
  // than 0).
  std::optional<double> width() const;
  // The minimum width a price cell is given: the common width, else the one of the last
  // completed cycle, so that the column holds still while it is measured again; 70.w before
  // any cycle completed.
  int cellWidth() const;

 private:
  void measurePending();
  void measure(const QPointer<QWidget>& cell);

  // The last completed cycle's common width; a new cycle leaves it.
  std::optional<double> lastWidth_;
  double maxWidth_ = 0;
  int expectedCount_ = 0;
  int measuredCount_ = 0;
  bool fullCreated_ = false;
  std::function<void()> onComplete_;
  // Cells waiting for the end of their frame.
  std::vector<QPointer<QWidget>> pending_;
  std::unique_ptr<Timer> frameEnd_;
};

}  // namespace gs
