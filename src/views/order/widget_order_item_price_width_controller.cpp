#include "views/order/widget_order_item_price_width_controller.h"

#include "support/logger/log.h"
#include "views/order/style_keys.h"

#include <algorithm>

namespace gs {

WidgetOrderItemPriceWidthController::WidgetOrderItemPriceWidthController(
    std::function<void()> onComplete)
    : onComplete_(std::move(onComplete)) {}

QWidget* WidgetOrderItemPriceWidthController::layout(QWidget* cell) {
  std::erase_if(pending_, [](const std::unique_ptr<Timer>& timer) { return !timer->isActive(); });
  QPointer<QWidget> guarded(cell);
  pending_.push_back(scheduler().singleShot(milliseconds(0), [this, guarded] { measure(guarded); }));
  return cell;
}

void WidgetOrderItemPriceWidthController::measure(const QPointer<QWidget>& cell) {
  // A cell removed before its frame ended is not measured.
  if (!cell) return;
  checkWidth(std::max(cell->minimumWidth(), cell->sizeHint().width()));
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

}  // namespace gs
