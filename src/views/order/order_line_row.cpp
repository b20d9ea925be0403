/*
 * Lays out and paints one order row without child widgets. The constructor measures the quantity
 * and price texts once; the side width derived from them decides what is left for the name, whose
 * wrapped height helps set the row's height. Painting and the report of painted texts go through
 * the same placement, so they agree on the boxes. Widening the price column takes width from the
 * name and may therefore change the height.
 */
#include "views/order/order_line_row.h"

#include "core/ui/display_scale.h"
#include "views/widgets/text/label_text_painter.h"
#include "views/widgets/text/text_size.h"

#include <QPainter>

#include <algorithm>
#include <utility>

namespace gs {

namespace {

constexpr int kNameFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
constexpr int kLineFlags = Qt::AlignLeft | Qt::AlignVCenter;

QSize lineSizeOf(const RowText& text) { return lineSize(text.text, text.font); }

}  // namespace

OrderLineRow::OrderLineRow(RowText name, std::optional<RowText> quantity,
                           std::optional<Price> price, QWidget* parent)
    : QWidget(parent),
      name_(std::move(name)),
      quantity_(std::move(quantity)),
      price_(std::move(price)),
      spacing_(qRound(w(8))) {
  if (quantity_) quantitySize_ = lineSizeOf(*quantity_);
  if (price_) {
    amountSize_ = lineSizeOf(price_->amount);
    currencySize_ = lineSizeOf(price_->currency);
  }
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

int OrderLineRow::priceWidth() const { return amountSize_.width() + currencySize_.width(); }

int OrderLineRow::priceColumnWidth() const { return std::max(minimumPriceColumn_, priceWidth()); }

// A width below the price's own is stored without effect: with a price 50 wide, 40 leaves the
// column at 50 and returns false, then 60 widens it and returns true. Only a change of the
// resulting column asks for a new layout.
bool OrderLineRow::setPriceColumnWidth(int width) {
  if (!price_ || width == minimumPriceColumn_) return false;
  const int before = priceColumnWidth();
  minimumPriceColumn_ = width;
  if (priceColumnWidth() == before) return false;
  updateGeometry();
  update();
  return true;
}

int OrderLineRow::sideWidth() const {
  int width = 0;
  if (quantity_) width += spacing_ + quantitySize_.width();
  if (price_) width += spacing_ + priceColumnWidth();
  return width;
}

// Wrapping is measured again only when the width differs from the last one asked. The answer
// cannot go stale, because the name and its font are set only in the constructor.
int OrderLineRow::nameHeight(int width) const {
  if (nameHeightAt_.first != width) {
    nameHeightAt_ = {width, textSize(name_.text, name_.font, kNameFlags, width).height()};
  }
  return nameHeightAt_.second;
}

// As a row of cells would lie: the name takes the free width, the others their own, each from
// the top; the amount and the currency share the height of the taller of the two.
QList<OrderLineRow::Placed> OrderLineRow::placed(int width) const {
  const int nameWidth = std::max(0, width - sideWidth());
  QList<Placed> texts{{&name_, {0, 0, nameWidth, nameHeight(nameWidth)}, kNameFlags}};
  int x = nameWidth;
  if (quantity_) {
    texts.append({&*quantity_, {QPoint(x + spacing_, 0), quantitySize_}, kLineFlags});
    x += spacing_ + quantitySize_.width();
  }
  if (price_) {
    const int height = std::max(amountSize_.height(), currencySize_.height());
    // Counted back from the column's right edge. In a row 300 wide with spacing 8, quantity 20,
    // column 60, amount 30 and currency 10, the name gets 204, the amount starts at 260 and the
    // currency at 290, ending at the row's edge.
    const int currencyLeft = x + spacing_ + priceColumnWidth() - currencySize_.width();
    texts.append({&price_->amount,
                  {currencyLeft - amountSize_.width(), 0, amountSize_.width(), height},
                  kLineFlags});
    texts.append({&price_->currency, {currencyLeft, 0, currencySize_.width(), height}, kLineFlags});
  }
  return texts;
}

// Sizes of absent texts are invalid, -1 high.
int OrderLineRow::heightForWidth(int width) const {
  return std::max({nameHeight(std::max(0, width - sideWidth())), quantitySize_.height(),
                   amountSize_.height(), currencySize_.height()});
}

QSize OrderLineRow::sizeHint() const {
  const int width = lineSizeOf(name_).width() + sideWidth();
  return {width, heightForWidth(width)};
}

// The name may give up its whole width; the quantity and the price may not.
QSize OrderLineRow::minimumSizeHint() const { return {sideWidth(), sizeHint().height()}; }

void OrderLineRow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  for (const Placed& item : placed(width())) {
    const RowText& text = *item.text;
    paintLabelText(painter, item.box, {text.text, text.font, item.flags, text.color});
  }
}

QList<PaintedText> OrderLineRow::paintedTexts() const {
  QList<PaintedText> texts;
  for (const Placed& item : placed(width())) {
    const RowText& text = *item.text;
    // Measured with the flags used for painting, so a wrapped name is judged by its wrapped width.
    const int needed = textSize(text.text, text.font, item.flags, item.box.width()).width();
    texts.append({text.text, item.box, text.color, QColor(), text.font, needed <= item.box.width(),
                  QString::fromLatin1(text.role)});
  }
  return texts;
}

}  // namespace gs
