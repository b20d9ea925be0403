#pragma once

#include "views/widgets/text/painted_text.h"

#include <QWidget>

#include <optional>
#include <utility>

namespace gs {

// One text of an order row, and what it is ("modifierName") for checks and reports.
struct RowText {
  const char* role;
  QString text;
  QFont font;
  QColor color;
};

// One row of an order line: the name, wrapped in the width the others leave it, and for a
// counted row its quantity and its price, the amount and the currency right-aligned in the price
// column that all rows of the list share. The row draws its texts itself: a line of a long order
// has a dozen of them, and a label for each made adding a line cost more than a frame.
class OrderLineRow : public QWidget, public PaintedTextSource {
  Q_OBJECT

 public:
  struct Price {
    RowText amount;
    RowText currency;
  };

  OrderLineRow(RowText name, std::optional<RowText> quantity, std::optional<Price> price,
               QWidget* parent);

  // The width of the amount and the currency together; 0 without a price.
  int priceWidth() const;
  // The width the price column takes in this row: at least the price's own.
  int priceColumnWidth() const;
  // Gives the price column at least this width; true when the row changed.
  bool setPriceColumnWidth(int width);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QList<PaintedText> paintedTexts() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Placed {
    const RowText* text;
    QRect box;
    int flags;
  };
  // Each text of the row and where it lies when the row is `width` wide.
  QList<Placed> placed(int width) const;
  // The width the quantity and the price take, with the space before each.
  int sideWidth() const;
  int nameHeight(int width) const;

  RowText name_;
  std::optional<RowText> quantity_;
  std::optional<Price> price_;
  // Measured once: layouts ask a row for its sizes many times.
  int spacing_;
  QSize quantitySize_;
  QSize amountSize_;
  QSize currencySize_;
  mutable std::pair<int, int> nameHeightAt_{-1, 0};  // the last width asked and its answer
  int minimumPriceColumn_ = 0;
};

}  // namespace gs
