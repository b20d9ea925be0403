#include "views/order/widget_order_item_price_width_controller.h"

#include "core/ui/display_scale.h"
#include "support/logger/log.h"
#include "views/order/order_line_row.h"
#include "views/order/style_keys.h"

#include <algorithm>
#include <utility>

namespace gs {

WidgetOrderItemPriceWidthController::WidgetOrderItemPriceWidthController(
    std::function<void()> onComplete)
    : onComplete_(std::move(onComplete)) {}

// One timer for all the rows of a frame: a frame of a long order registers a hundred.
void WidgetOrderItemPriceWidthController::measureAfterFrame(OrderLineRow& row) {
  pending_.emplace_back(&row);
  if (pending_.size() == 1) {
    frameEnd_ = scheduler().singleShot(milliseconds(0), [this] { measurePending(); });
  }
}

// Rows made while these are measured (the completion lays lines out) wait for a timer of
// their own.
void WidgetOrderItemPriceWidthController::measurePending() {
  for (const QPointer<OrderLineRow>& row : std::exchange(pending_, {})) measure(row);
}

// A price takes at least 70.w. Its text's own width counts, not the column it was given, so
// that a row kept from an earlier cycle measures as a new one would.
void WidgetOrderItemPriceWidthController::measure(const QPointer<OrderLineRow>& row) {
  // A row removed before its frame ended is not measured.
  if (!row) return;
  checkWidth(std::max(qRound(w(70)), row->priceWidth()));
}

void WidgetOrderItemPriceWidthController::checkWidth(double width) {
  if (fullCreated_) return;
  ++measuredCount_;
  maxWidth_ = std::max(maxWidth_, width);
  if (measuredCount_ != expectedCount_) return;
  fullCreated_ = true;
  const auto common = this->width();
  logI(QStringLiteral("Orders fullCreated maxWidth[") +
       (common ? realText(*common) : QStringLiteral("null")) + ']');
  if (onComplete_) onComplete_();
}

void WidgetOrderItemPriceWidthController::reset() {
  maxWidth_ = 0;
  expectedCount_ = 0;
  fullCreated_ = false;
  measuredCount_ = 0;
}

std::optional<double> WidgetOrderItemPriceWidthController::width() const {
  if (fullCreated_ && maxWidth_ != 0) return maxWidth_;
  return std::nullopt;
}

int WidgetOrderItemPriceWidthController::cellWidth() const {
  return qRound(width().value_or(w(70)));
}

}  // namespace gs
