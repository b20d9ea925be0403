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

int spacing() { return qRound(w(8)); }

QSize lineSizeOf(const RowText& text) { return lineSize(text.text, text.font); }

}  // namespace

OrderLineRow::OrderLineRow(RowText name, std::optional<RowText> quantity,
                           std::optional<Price> price, QWidget* parent)
    : QWidget(parent),
      name_(std::move(name)),
      quantity_(std::move(quantity)),
      price_(std::move(price)) {
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

int OrderLineRow::priceWidth() const {
  if (!price_) return 0;
  return lineSizeOf(price_->amount).width() + lineSizeOf(price_->currency).width();
}

int OrderLineRow::priceColumnWidth() const { return std::max(minimumPriceColumn_, priceWidth()); }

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
  if (quantity_) width += spacing() + lineSizeOf(*quantity_).width();
  if (price_) width += spacing() + priceColumnWidth();
  return width;
}

// As a row of cells would lie: the name takes the free width, the others their own, each from
// the top; the amount and the currency share the height of the taller of the two.
QList<OrderLineRow::Placed> OrderLineRow::placed(int width) const {
  const int nameWidth = std::max(0, width - sideWidth());
  QList<Placed> texts{{&name_,
                       {0, 0, nameWidth, textSize(name_.text, name_.font, kNameFlags, nameWidth).height()},
                       kNameFlags}};
  int x = nameWidth;
  if (quantity_) {
    const QSize size = lineSizeOf(*quantity_);
    texts.append({&*quantity_, {QPoint(x + spacing(), 0), size}, kLineFlags});
    x += spacing() + size.width();
  }
  if (price_) {
    const QSize amount = lineSizeOf(price_->amount);
    const QSize currency = lineSizeOf(price_->currency);
    const int height = std::max(amount.height(), currency.height());
    const int currencyLeft = x + spacing() + priceColumnWidth() - currency.width();
    texts.append({&price_->amount,
                  {currencyLeft - amount.width(), 0, amount.width(), height},
                  kLineFlags});
    texts.append({&price_->currency, {currencyLeft, 0, currency.width(), height}, kLineFlags});
  }
  return texts;
}

int OrderLineRow::heightForWidth(int width) const {
  int height = 0;
  for (const Placed& text : placed(width)) height = std::max(height, text.box.bottom() + 1);
  return height;
}

QSize OrderLineRow::sizeHint() const {
  const int width = lineSizeOf(name_).width() + sideWidth();
  return {width, heightForWidth(width)};
}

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
    const int needed = textSize(text.text, text.font, item.flags, item.box.width()).width();
    texts.append({text.text, item.box, text.color, QColor(), text.font,
                  needed <= item.box.width(), QString::fromLatin1(text.role)});
  }
  return texts;
}

}  // namespace gs
