#pragma once

#include "app/models/order_item.h"
#include "core/models/text_style.h"

#include <QWidget>

#include <vector>

class QSpacerItem;
class QVBoxLayout;

namespace gs {

class WidgetOrderItemPriceWidthController;

// One order line: the product with quantity and amount and its modifiers; a compound line is a
// heading with its two halves indented below it.
class WidgetOrderItem : public QWidget {
 public:
  WidgetOrderItem(const OrderItem& item, bool isFirst, bool isLast,
                  WidgetOrderItemPriceWidthController& controller, QWidget* parent = nullptr);

  // The product name as the guest sees it: bracketed segments removed with the blanks around
  // them, trimmed, upper-cased unless "caps" is off.
  static QString displayName(const QString& name);
  // The modifiers shown with the line: its own, and for a plain line the product's after them.
  static QList<ModifierItem> shownModifiers(const OrderItem& item);
  // The space below the line: none under the last one.
  static int bottomGap(const OrderItem& item, bool isLast);

  // Has the price cells measured again in the controller's new cycle.
  void measureAgain();
  // The last line of a list has no gap below it. The line's height follows on the next turn.
  void setLast(bool isLast);
  // Gives the price cells this minimum width; true when one of them changed.
  bool applyPriceWidth(int width);

 private:
  void addPlainLine();
  void addCompoundLine();
  void addProduct(QVBoxLayout* column, const ProductItem& product, bool nameOnly);
  void addModifiers(QVBoxLayout* column, const QList<ModifierItem>& modifiers);
  void addModifierRow(QVBoxLayout* column, const ModifierItem& modifier);
  // The amount and the currency right-aligned in a cell of the shared price column.
  QWidget* priceCell(const QString& amount, const TextStyle& style, const QColor& color,
                     const char* amountName);

  OrderItem item_;
  bool isFirst_;
  WidgetOrderItemPriceWidthController& controller_;
  QVBoxLayout* column_;
  QSpacerItem* bottomGap_;
  std::vector<QWidget*> priceCells_;
};

}  // namespace gs
