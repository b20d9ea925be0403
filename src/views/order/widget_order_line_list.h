#pragma once

#include "app/models/order_item.h"
#include "views/order/clock_animation.h"

#include <QAbstractScrollArea>
#include <QPointer>

#include <map>
#include <vector>

namespace gs {

class WidgetOrderItemPriceWidthController;

// The scrolling list of order lines. Only the lines in or near the view exist as widgets; the
// others keep the height they had when last built, or an estimate.
class WidgetOrderLineList : public QAbstractScrollArea {
 public:
  WidgetOrderLineList(WidgetOrderItemPriceWidthController& controller, QWidget* parent = nullptr);

  // New lines: every line widget is made again.
  void setLines(const QList<OrderItem>& lines);
  // Makes the built lines again (after the price column changed).
  void rebuildLines();
  // After the next frame, runs to the end of the list in 100 ms.
  void scrollToEndAnimated();

  int lineCount() const { return static_cast<int>(lines_.size()); }
  int builtLineCount() const { return static_cast<int>(built_.size()); }
  int scrollOffset() const;
  int maxScrollOffset() const;
  // Total height of all lines (built and estimated).
  int contentHeight() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  QWidget* buildEntry(int index);
  int estimateHeight(int index) const;
  void clearBuilt();
  // Builds only the lines in view until the next frame.
  void narrowBandForAFrame();
  void relayout();
  // Builds the lines that meet the visible band and measures them; true when a height changed.
  bool buildVisible(int width);

  WidgetOrderItemPriceWidthController& controller_;
  QList<OrderItem> lines_;
  std::vector<int> heights_;
  std::map<int, QPointer<QWidget>> built_;
  ClockAnimation scrollAnimation_;
  std::unique_ptr<Timer> afterFrame_;
  std::unique_ptr<Timer> widenBand_;
  bool bandNarrow_ = false;
  bool relayouting_ = false;
};

}  // namespace gs
