#include "views/order/widget_order_line_list.h"

#include "core/ui/display_scale.h"
#include "views/order/order_divider.h"
#include "views/order/widget_order_item.h"

#include <QScrollBar>
#include <QVBoxLayout>

#include <numeric>
#include <algorithm>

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
}

void WidgetOrderLineList::setLines(const QList<OrderItem>& lines) {
  clearBuilt();
  lines_ = lines;
  heights_.assign(lines_.size(), 0);
  for (int i = 0; i < lineCount(); ++i) heights_[i] = estimateHeight(i);
  narrowBandForAFrame();
  relayout();
}

void WidgetOrderLineList::rebuildLines() {
  clearBuilt();
  narrowBandForAFrame();
  relayout();
}

void WidgetOrderLineList::narrowBandForAFrame() {
  bandNarrow_ = true;
  widenBand_ = scheduler().singleShot(kFrame, [this] {
    bandNarrow_ = false;
    relayout();
  });
}

void WidgetOrderLineList::clearBuilt() {
  for (auto& [index, entry] : built_) delete entry.data();
  built_.clear();
}

QWidget* WidgetOrderLineList::buildEntry(int index) {
  auto* entry = new QWidget(viewport());
  auto* column = new QVBoxLayout(entry);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  if (index > 0) column->addWidget(orderDivider(entry));
  column->addWidget(
      new WidgetOrderItem(lines_[index], index == 0, index == lineCount() - 1, controller_, entry));
  entry->show();
  return entry;
}

// Rows of about one text line each, plus the gaps the line will have.
int WidgetOrderLineList::estimateHeight(int index) const {
  const OrderItem& item = lines_[index];
  const int modifiers = static_cast<int>(WidgetOrderItem::shownModifiers(item).size());
  int rows = 1 + (modifiers > 0 ? modifiers + 1 : 0);
  if (item.isCompound()) {
    rows += 2 + static_cast<int>(item.primary().modifiers().size() +
                                 item.secondary()->modifiers().size());
  }
  const double row = h(22);
  const double gap = index == lineCount() - 1 ? 0 : h(modifiers > 0 ? 34 : 24);
  return qRound(rows * row + gap + (index == 0 ? 0 : h(12)));
}

int WidgetOrderLineList::contentHeight() const {
  return std::accumulate(heights_.begin(), heights_.end(), 0);
}

int WidgetOrderLineList::scrollOffset() const { return verticalScrollBar()->value(); }

int WidgetOrderLineList::maxScrollOffset() const { return verticalScrollBar()->maximum(); }

bool WidgetOrderLineList::buildVisible(int width) {
  const int viewHeight = viewport()->height();
  const int margin = bandNarrow_ ? 0 : qRound(viewHeight * kNearViewShare);
  const int bandTop = scrollOffset() - margin;
  const int bandBottom = scrollOffset() + viewHeight + margin;
  bool changed = false;
  int top = 0;
  for (int i = 0; i < lineCount(); ++i) {
    const int bottom = top + heights_[i];
    const bool near = bottom >= bandTop && top <= bandBottom;
    auto found = built_.find(i);
    if (near && (found == built_.end() || !found->second)) {
      built_[i] = buildEntry(i);
      found = built_.find(i);
    } else if (!near && found != built_.end()) {
      delete found->second.data();
      built_.erase(found);
      found = built_.end();
    }
    if (found != built_.end()) {
      const int measured = found->second->heightForWidth(width);
      const int actual = measured > 0 ? measured : found->second->sizeHint().height();
      if (actual != heights_[i]) {
        heights_[i] = actual;
        changed = true;
      }
    }
    top += heights_[i];
  }
  return changed;
}

void WidgetOrderLineList::relayout() {
  if (relayouting_) return;
  relayouting_ = true;
  const int width = viewport()->width();
  // A list shown to its end stays there while measured heights replace the estimates.
  const bool pinned = maxScrollOffset() > 0 && scrollOffset() == maxScrollOffset();
  // Measured heights move the lines below them; a few passes settle the band.
  for (int pass = 0; pass < 3; ++pass) {
    verticalScrollBar()->setRange(0, std::max(0, contentHeight() - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    if (pinned) verticalScrollBar()->setValue(maxScrollOffset());
    if (!buildVisible(width)) break;
  }
  verticalScrollBar()->setRange(0, std::max(0, contentHeight() - viewport()->height()));
  if (pinned) verticalScrollBar()->setValue(maxScrollOffset());
  int top = 0;
  for (int i = 0; i < lineCount(); ++i) {
    if (auto found = built_.find(i); found != built_.end() && found->second) {
      found->second->setGeometry(0, top - scrollOffset(), width, heights_[i]);
    }
    top += heights_[i];
  }
  relayouting_ = false;
}

void WidgetOrderLineList::scrollToEndAnimated() {
  afterFrame_ = scheduler().singleShot(milliseconds(0), [this] {
    const int from = scrollOffset();
    scrollAnimation_.start(kScrollDuration, QEasingCurve(QEasingCurve::InBounce), [this, from](double t) {
      const int to = maxScrollOffset();
      verticalScrollBar()->setValue(from + qRound((to - from) * t));
    });
  });
}

void WidgetOrderLineList::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  relayout();
}

void WidgetOrderLineList::scrollContentsBy(int, int) { relayout(); }

}  // namespace gs
