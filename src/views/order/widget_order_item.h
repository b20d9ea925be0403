#pragma once

#include "app/models/order_item.h"
#include "views/order/order_line_row.h"

#include <QWidget>

#include <vector>

class QSpacerItem;
class QVBoxLayout;

namespace gs {

class WidgetOrderItemPriceWidthController;

// One order line: a divider above it (but above the first), the product with quantity and amount
// and its modifiers; a compound line is a heading with its two halves indented below it.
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

  // Has its prices measured again in the controller's new cycle.
  void measureAgain();
  // The last line of a list has no gap below it. The line's height follows on the next turn.
  void setLast(bool isLast);
  // Gives its price column at least this width; true when a row changed.
  bool applyPriceWidth(int width);

 private:
  void addPlainLine();
  void addCompoundLine();
  void addProduct(QVBoxLayout* column, const ProductItem& product, bool nameOnly);
  void addModifiers(QVBoxLayout* column, const QList<ModifierItem>& modifiers);
  void addModifierRow(QVBoxLayout* column, const ModifierItem& modifier);
  // A row of `column`; a priced one joins the shared price column.
  void addRow(QVBoxLayout* column, const char* objectName, const RowText& name,
              const std::optional<RowText>& quantity = {},
              const std::optional<OrderLineRow::Price>& price = {});
  RowText nameText(const char* role, const QString& text) const;
  RowText quantityText(const char* role, const Decimal& quantity) const;
  OrderLineRow::Price price(const char* role, const QString& amount, const QColor& color) const;

  // The line's fonts and colours, looked up once for all its texts.
  struct Look {
    QFont name;
    QColor nameColor;
    QFont amount;
    QColor chargedColor;
    QColor subduedColor;
    QString currency;  // as it follows an amount
  };
  static Look currentLook();

  OrderItem item_;
  bool isFirst_;
  WidgetOrderItemPriceWidthController& controller_;
  Look look_;
  QVBoxLayout* column_;
  QSpacerItem* bottomGap_;
  std::vector<OrderLineRow*> pricedRows_;
};

}  // namespace gs
