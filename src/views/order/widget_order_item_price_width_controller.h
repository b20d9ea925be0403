#pragma once

#include "support/timers/scheduler.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace gs {

class OrderLineRow;

// Finds one width for the price column of the order list: each priced row is measured once
// after its frame; when as many prices were measured as the list expects, the widest becomes
// the column's width in every row and `onComplete` applies it.
class WidgetOrderItemPriceWidthController {
 public:
  explicit WidgetOrderItemPriceWidthController(std::function<void()> onComplete);

  // Has the row's price measured after the current frame.
  void measureAfterFrame(OrderLineRow& row);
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
  // The width the price column is given: the common width, else 70.w until the cycle completes.
  int cellWidth() const;

 private:
  void measurePending();
  void measure(const QPointer<OrderLineRow>& row);

  double maxWidth_ = 0;
  int expectedCount_ = 0;
  int measuredCount_ = 0;
  bool fullCreated_ = false;
  std::function<void()> onComplete_;
  // Rows waiting for the end of their frame.
  std::vector<QPointer<OrderLineRow>> pending_;
  std::unique_ptr<Timer> frameEnd_;
};

}  // namespace gs
