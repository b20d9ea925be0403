#pragma once

#include "app/models/order_item.h"
#include "views/order/clock_animation.h"

#include <QAbstractScrollArea>
#include <QPointer>

#include <utility>
#include <vector>

namespace gs {

class WidgetOrderItem;
class WidgetOrderItemPriceWidthController;

// The scrolling list of order lines. Only the lines in or near the view exist as widgets; the
// others keep the height they had when last built, or an estimate.
class WidgetOrderLineList : public QAbstractScrollArea {
 public:
  WidgetOrderLineList(WidgetOrderItemPriceWidthController& controller, QWidget* parent = nullptr);

  // New lines. A line whose content is unchanged and that is still first or still not first
  // keeps its widget and height, and its prices are measured again; the other lines are
  // made anew.
  void setLines(const QList<OrderItem>& lines);
  // Gives the built lines' price columns the controller's width; lines that changed are measured
  // again.
  void applyPriceWidth();
  // After the next frame, runs to the end of the list in 100 ms; not while the guest holds the
  // list to scroll it.
  void scrollToEndAnimated();
  // Whether a finger or the mouse is on the list, scrolling it.
  bool isHeldByGuest() const;
  // The colour the list is drawn on. An opaque one fills the view, which then scrolls by moving
  // what it has drawn: a line added to a list shown to its end repaints only what comes into
  // view.
  void setGround(const QColor& ground);

  int lineCount() const { return static_cast<int>(rows_.size()); }
  int builtLineCount() const;
  // The widget of line `index`, or null while the line is not built.
  WidgetOrderItem* builtLine(int index) const;
  int scrollOffset() const;
  int maxScrollOffset() const;
  // Total height of all lines (built and estimated).
  int contentHeight() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void enableDragScrolling();

  struct Row {
    OrderItem item;
    bool isFirst = false;
    bool isLast = false;
    int height = 0;
    // The list width and price column width `height` was measured for; none while estimated or
    // after a change of the line.
    std::pair<int, int> measuredFor{-1, -1};
    // The line, while built.
    QPointer<WidgetOrderItem> line;
  };
  // A vertical span of the content, in content coordinates.
  struct Band {
    int top;
    int bottom;
    bool meets(int rowTop, int rowBottom) const { return rowBottom >= top && rowTop <= bottom; }
  };

  // The rows of `lines`, each taken from the shown rows when one there shows the same; the
  // shown rows left over are dropped.
  std::vector<Row> takeRows(const QList<OrderItem>& lines);
  static bool showsTheSame(const Row& a, const Row& b);
  // Moves `row` to the end of the list or away from it.
  static void setLast(Row& row, bool isLast);
  void build(Row& row);
  static void drop(Row& row);
  static int estimateHeight(const Row& row);
  // Builds only the lines in view until the next frame.
  void narrowBandForAFrame();
  void relayout();
  // Builds the lines that meet the band of the view at `offset`, drops those far from it, and
  // measures the built ones; true when a height changed.
  bool buildVisible(int width, int offset);
  // Measures a built line unless its height is known for this width and price column; true when
  // the height changed.
  bool measure(Row& row, int width);

  WidgetOrderItemPriceWidthController& controller_;
  std::vector<Row> rows_;
  ClockAnimation scrollAnimation_;
  std::unique_ptr<Timer> afterFrame_;
  std::unique_ptr<Timer> widenBand_;
  bool bandNarrow_ = false;
  bool relayouting_ = false;
};

}  // namespace gs
