#include "views/order/widget_order_line_list.h"

#include "core/ui/display_scale.h"
#include "views/order/widget_order_item.h"
#include "views/order/widget_order_item_price_width_controller.h"

#include <QMultiHash>
#include <QScrollBar>
#include <QScroller>
#include <QScrollerProperties>

#include <algorithm>
#include <numeric>
#include <utility>

namespace gs {

namespace {

constexpr milliseconds kScrollDuration{100};
// Lines within this share of the view's height above and below it are built too, but not in
// the frame of a rebuild: that frame builds only what it shows, the margin follows a frame later.
constexpr double kNearViewShare = 0.5;

}  // namespace

WidgetOrderLineList::WidgetOrderLineList(WidgetOrderItemPriceWidthController& controller,
                                         QWidget* parent)
    : QAbstractScrollArea(parent), controller_(controller) {
  setObjectName(QStringLiteral("orderLineList"));
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  viewport()->setAutoFillBackground(false);
  setAutoFillBackground(false);
  enableDragScrolling();
}

// A finger or a held mouse button drags a long order, which glides on when let go and stops at
// its ends. Presses reach the lines at once, so taps and double taps keep working.
void WidgetOrderLineList::enableDragScrolling() {
  QScroller::grabGesture(viewport(), QScroller::LeftMouseButtonGesture);
  QScroller* scroller = QScroller::scroller(viewport());
  QScrollerProperties properties = scroller->scrollerProperties();
  properties.setScrollMetric(QScrollerProperties::MousePressEventDelay, 0);
  const QVariant off = QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff);
  properties.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy, off);
  properties.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy, off);
  scroller->setScrollerProperties(properties);
}

bool WidgetOrderLineList::isHeldByGuest() const {
  const QScroller::State state = QScroller::scroller(viewport())->state();
  return state == QScroller::Pressed || state == QScroller::Dragging;
}

void WidgetOrderLineList::setLines(const QList<OrderItem>& lines) {
  rows_ = takeRows(lines);
  // A kept line starts the new measuring cycle as a new one does: at the column's width of the
  // moment, measured again.
  for (Row& row : rows_) {
    if (!row.line) continue;
    row.line->applyPriceWidth(controller_.cellWidth());
    row.line->measureAgain();
  }
  narrowBandForAFrame();
  relayout();
}

// Rows are found by their product's name first; several lines may share one, and a line counts
// as the same only with the same content and, as the first line has no divider above it, the
// same place at the top. The gap below a line follows the line that moves off or onto the end.
std::vector<WidgetOrderLineList::Row> WidgetOrderLineList::takeRows(const QList<OrderItem>& lines) {
  std::vector<Row> old = std::exchange(rows_, {});
  QMultiHash<QString, std::size_t> byName;
  for (std::size_t i = 0; i < old.size(); ++i) byName.insert(old[i].item.primary().name(), i);
  std::vector<bool> taken(old.size(), false);
  std::vector<Row> rows;
  rows.reserve(lines.size());
  for (int i = 0; i < lines.size(); ++i) {
    Row row;
    row.item = lines[i];
    row.isFirst = i == 0;
    const bool isLast = i == lines.size() - 1;
    row.isLast = isLast;
    const auto [first, last] = byName.equal_range(row.item.primary().name());
    const auto found = std::find_if(first, last, [&](std::size_t index) {
      return !taken[index] && showsTheSame(old[index], row);
    });
    if (found != last) {
      taken[*found] = true;
      row = std::move(old[*found]);
      setLast(row, isLast);
    } else {
      row.height = estimateHeight(row);
    }
    rows.push_back(std::move(row));
  }
  for (std::size_t i = 0; i < old.size(); ++i) {
    if (!taken[i]) drop(old[i]);
  }
  return rows;
}

bool WidgetOrderLineList::showsTheSame(const Row& a, const Row& b) {
  return a.isFirst == b.isFirst && a.item == b.item;
}

// The gap is the last item of the line's column, so the height changes by the gap alone; the
// line lays itself out again on the next turn, when it is placed at that height.
void WidgetOrderLineList::setLast(Row& row, bool isLast) {
  if (row.isLast == isLast) return;
  row.height += WidgetOrderItem::bottomGap(row.item, isLast) -
                WidgetOrderItem::bottomGap(row.item, row.isLast);
  row.isLast = isLast;
  if (row.line) row.line->setLast(isLast);
}

void WidgetOrderLineList::narrowBandForAFrame() {
  bandNarrow_ = true;
  widenBand_ = scheduler().singleShot(kFrame, [this] {
    bandNarrow_ = false;
    relayout();
  });
}

void WidgetOrderLineList::build(Row& row) {
  row.line = new WidgetOrderItem(row.item, row.isFirst, row.isLast, controller_, viewport());
  // Shown below the view and placed once the list has scrolled: the view moves what it has
  // drawn only while nothing in it waits to be drawn.
  row.line->move(0, viewport()->height());
  row.line->show();
}

void WidgetOrderLineList::drop(Row& row) { delete row.line.data(); }

void WidgetOrderLineList::applyPriceWidth() {
  const int width = controller_.cellWidth();
  bool changed = false;
  for (Row& row : rows_) {
    if (!row.line || !row.line->applyPriceWidth(width)) continue;
    row.measuredFor = {-1, -1};
    changed = true;
  }
  if (changed) relayout();
}

int WidgetOrderLineList::builtLineCount() const {
  return static_cast<int>(
      std::count_if(rows_.begin(), rows_.end(), [](const Row& row) { return !row.line.isNull(); }));
}

WidgetOrderItem* WidgetOrderLineList::builtLine(int index) const {
  if (index < 0 || index >= lineCount() || !rows_[index].line) return nullptr;
  return rows_[index].line;
}

// Rows of about one text line each, plus the gaps the line will have.
int WidgetOrderLineList::estimateHeight(const Row& row) {
  const OrderItem& item = row.item;
  const int modifiers = static_cast<int>(WidgetOrderItem::shownModifiers(item).size());
  int rows = 1 + (modifiers > 0 ? modifiers + 1 : 0);
  if (item.isCompound()) {
    rows += 2 + static_cast<int>(item.primary().modifiers().size() +
                                 item.secondary()->modifiers().size());
  }
  const double rowHeight = h(22);
  return qRound(rows * rowHeight + (row.isFirst ? 0 : h(12))) +
         WidgetOrderItem::bottomGap(item, row.isLast);
}

int WidgetOrderLineList::contentHeight() const {
  return std::accumulate(rows_.begin(), rows_.end(), 0,
                         [](int sum, const Row& row) { return sum + row.height; });
}

int WidgetOrderLineList::scrollOffset() const { return verticalScrollBar()->value(); }

int WidgetOrderLineList::maxScrollOffset() const { return verticalScrollBar()->maximum(); }

bool WidgetOrderLineList::buildVisible(int width, int offset) {
  const int viewHeight = viewport()->height();
  const int margin = qRound(viewHeight * kNearViewShare);
  const Band near{offset - margin, offset + viewHeight + margin};
  // The frame of a rebuild makes only what it shows; lines made before stay while near.
  const Band wanted = bandNarrow_ ? Band{offset, offset + viewHeight} : near;
  bool changed = false;
  int top = 0;
  for (Row& row : rows_) {
    const int bottom = top + row.height;
    if (!row.line && wanted.meets(top, bottom)) build(row);
    if (row.line && !near.meets(top, bottom)) drop(row);
    if (row.line) changed |= measure(row, width);
    top += row.height;
  }
  return changed;
}

bool WidgetOrderLineList::measure(Row& row, int width) {
  const std::pair<int, int> key{width, controller_.cellWidth()};
  if (row.measuredFor == key) return false;
  row.measuredFor = key;
  const int measured = row.line->heightForWidth(width);
  const int actual = measured > 0 ? measured : row.line->sizeHint().height();
  return std::exchange(row.height, actual) != actual;
}

void WidgetOrderLineList::relayout() {
  if (relayouting_) return;
  relayouting_ = true;
  const int width = viewport()->width();
  // A list shown to its end stays there while measured heights replace the estimates.
  const bool pinned = maxScrollOffset() > 0 && scrollOffset() == maxScrollOffset();
  // Where the view stands once the heights are known: it scrolls once, the whole way, rather
  // than to each estimate and back.
  const auto settledOffset = [this, pinned] {
    const int end = std::max(0, contentHeight() - viewport()->height());
    return pinned ? end : std::min(scrollOffset(), end);
  };
  // Measured heights move the lines below them; a few passes settle the band.
  for (int pass = 0; pass < 3; ++pass) {
    if (!buildVisible(width, settledOffset())) break;
  }
  verticalScrollBar()->setRange(0, std::max(0, contentHeight() - viewport()->height()));
  verticalScrollBar()->setPageStep(viewport()->height());
  if (pinned) verticalScrollBar()->setValue(maxScrollOffset());
  int top = 0;
  for (Row& row : rows_) {
    if (row.line) row.line->setGeometry(0, top - scrollOffset(), width, row.height);
    top += row.height;
  }
  relayouting_ = false;
}

void WidgetOrderLineList::scrollToEndAnimated() {
  // The guest's finger keeps the list where it is; once let go, the next order update brings
  // the newest line back into view, ending any glide.
  if (isHeldByGuest()) return;
  QScroller::scroller(viewport())->stop();
  afterFrame_ = scheduler().singleShot(milliseconds(0), [this] {
    const int from = scrollOffset();
    scrollAnimation_.start(kScrollDuration, QEasingCurve(QEasingCurve::InBounce),
                           [this, from](double t) {
                             const int to = maxScrollOffset();
                             verticalScrollBar()->setValue(from + qRound((to - from) * t));
                           });
  });
}

void WidgetOrderLineList::setGround(const QColor& ground) {
  QPalette palette = viewport()->palette();
  palette.setColor(viewport()->backgroundRole(), ground);
  viewport()->setPalette(palette);
  viewport()->setAutoFillBackground(ground.alpha() == 255);
}

void WidgetOrderLineList::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  relayout();
}

// The lines move with what the view has drawn of them; those that come into view are built.
void WidgetOrderLineList::scrollContentsBy(int dx, int dy) {
  viewport()->scroll(dx, dy);
  relayout();
}

}  // namespace gs
