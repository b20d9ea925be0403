#include "views/order/widget_order_item.h"

#include "app/tools/tools_mapper_decimal.h"
#include "core/services/style_switch.h"
#include "core/translate/app_translates.h"
#include "core/ui/display_scale.h"
#include "support/registry/registry.h"
#include "views/order/order_divider.h"
#include "views/order/style_keys.h"
#include "views/order/styled_label.h"
#include "views/order/widget_order_item_price_width_controller.h"

#include <QHBoxLayout>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace gs {

namespace {

TextStyle nameStyle() { return styleText("small_2"); }
QColor nameColor() { return styleColor("basic_3", "basic_1", "basic_3"); }
TextStyle quantityStyle() { return styleText("g_small_2", "small_2", "small_2"); }
QColor quantityColor() { return nameColor(); }

QString money(const Decimal& value) { return locate<ToolsMapperDecimal>()->roundPrice_optionalDot(value); }

QVBoxLayout* bareColumn(QWidget* owner) {
  auto* column = new QVBoxLayout(owner);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  return column;
}

StyledLabel* label(const QString& text, const TextStyle& style, const QColor& color,
                   const char* objectName) {
  auto* result = new StyledLabel(text, style, color);
  result->setObjectName(QString::fromLatin1(objectName));
  return result;
}

StyledLabel* nameLabel(const QString& text, const char* objectName) {
  auto* name = label(text, nameStyle(), nameColor(), objectName);
  name->setWordWrap(true);
  // A wrapped label may be laid out taller than its text; the text stays on the row's top.
  name->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  name->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  return name;
}

// A row of widgets sharing the top edge.
QWidget* topAlignedRow(std::initializer_list<QWidget*> cells, int topMargin = 0) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, topMargin, 0, 0);
  layout->setSpacing(qRound(w(8)));
  int stretch = 1;  // the first cell (the name) takes the free width
  for (QWidget* cell : cells) {
    if (cell) layout->addWidget(cell, stretch, Qt::AlignTop);
    stretch = 0;
  }
  return row;
}

QWidget* indented(QWidget* content) {
  auto* box = new QWidget;
  auto* layout = bareColumn(box);
  layout->setContentsMargins(qRound(w(20)), 0, 0, 0);
  layout->addWidget(content);
  return box;
}

}  // namespace

WidgetOrderItem::WidgetOrderItem(const OrderItem& item, bool isFirst, bool isLast,
                                 WidgetOrderItemPriceWidthController& controller, QWidget* parent)
    : QWidget(parent), item_(item), isFirst_(isFirst), controller_(controller) {
  setObjectName(QStringLiteral("WidgetOrderItem"));
  column_ = bareColumn(this);
  if (item_.isCompound()) {
    addCompoundLine();
  } else {
    addPlainLine();
  }
  if (!isLast) column_->addSpacing(qRound(h(shownModifiers(item_).isEmpty() ? 24 : 34)));
}

QString WidgetOrderItem::displayName(const QString& name) {
  static const QRegularExpression bracketed(QStringLiteral("\\s*\\[[^\\]]*\\]\\s*"));
  return toUpperCaseIfDefault(QString(name).replace(bracketed, QString()).trimmed());
}

QList<ModifierItem> WidgetOrderItem::shownModifiers(const OrderItem& item) {
  QList<ModifierItem> modifiers = item.modifiers();
  if (!item.isCompound()) modifiers += item.primary().modifiers();
  return modifiers;
}

void WidgetOrderItem::addPlainLine() {
  addProduct(column_, item_.primary(), false);
  const QList<ModifierItem> modifiers = shownModifiers(item_);
  if (!modifiers.isEmpty()) addModifiers(column_, modifiers);
}

void WidgetOrderItem::addCompoundLine() {
  addProduct(column_, item_.primary(), true);
  if (!item_.modifiers().isEmpty()) addModifiers(column_, item_.modifiers());
  auto* halves = new QWidget;
  auto* halvesColumn = bareColumn(halves);
  for (const ProductItem& half : {item_.primary(), *item_.secondary()}) {
    halvesColumn->addWidget(orderDivider(halves));
    addProduct(halvesColumn, half, false);
    if (!half.modifiers().isEmpty()) addModifiers(halvesColumn, half.modifiers());
  }
  column_->addWidget(indented(halves));
}

void WidgetOrderItem::addProduct(QVBoxLayout* column, const ProductItem& product, bool nameOnly) {
  StyledLabel* name = nameLabel(displayName(product.name()), "orderItemName");
  const int top = isFirst_ ? 0 : qRound(h(12));
  if (nameOnly) {
    column->addWidget(topAlignedRow({name}, top));
    return;
  }
  StyledLabel* quantity = nullptr;
  if (product.quantity() != Decimal(1)) {
    quantity = label(money(product.quantity()), quantityStyle(), quantityColor(), "orderItemQuantity");
  }
  QWidget* amount = label(money(product.cost()), quantityStyle(), quantityColor(), "orderItemPrice");
  column->addWidget(topAlignedRow({name, quantity, priceCell(amount)}, top));
}

void WidgetOrderItem::addModifiers(QVBoxLayout* column, const QList<ModifierItem>& modifiers) {
  auto* block = new QWidget;
  auto* blockColumn = bareColumn(block);
  auto* header = new QWidget;
  auto* headerRow = new QHBoxLayout(header);
  headerRow->setContentsMargins(0, 0, 0, 0);
  headerRow->setSpacing(qRound(w(8)));
  headerRow->addWidget(label(toString(AppTranslates::orderModifiersTitle),
                             styleText("g_small_2", "small", "small"),
                             styleColor("dark_1", "dark_1", "basic_3"), "orderModifiersTitle"),
                       0, Qt::AlignBottom);
  const double thickness = configSwitch([](const DesignConfigBasic&) { return 1.0; },
                                        [](const DesignConfigClassic&) { return 1.5; },
                                        [](const DesignConfigModern&) { return 1.0; });
  headerRow->addWidget(orderDivider(header, styleColor("basic_2", "secondary", "basic_3"), thickness),
                       1, Qt::AlignBottom);
  blockColumn->addWidget(header);
  for (const ModifierItem& modifier : modifiers) blockColumn->addWidget(modifierRow(modifier));
  column->addWidget(indented(block));
}

QWidget* WidgetOrderItem::modifierRow(const ModifierItem& modifier) {
  StyledLabel* name = nameLabel(toUpperCaseIfDefault(modifier.name()), "modifierName");
  if (modifier.quantity() <= Decimal(0)) return topAlignedRow({name});
  const bool charged = modifier.cost() > Decimal(0);
  auto* quantity = label(money(modifier.quantity()), quantityStyle(), quantityColor(), "modifierQuantity");
  const QString amountText = (charged ? QStringLiteral("+ ") : QString()) + money(modifier.cost());
  const TextStyle amountStyle = styleText("g_small_2", "small_2", "small_2");
  const QColor amountColor =
      charged ? styleColor("dark_1", "tertiary", "tertiary") : styleColor("dark_1");
  QWidget* amount = label(amountText, amountStyle, amountColor, "modifierPrice");
  return topAlignedRow({name, quantity, priceCell(amount)});
}

QWidget* WidgetOrderItem::priceCell(QWidget* amount) {
  auto* cell = new QWidget;
  cell->setObjectName(QStringLiteral("priceCell"));
  auto* row = new QHBoxLayout(cell);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->addStretch(1);
  row->addWidget(amount);
  row->addWidget(label(QChar(0x00A0) + toUpperCaseIfDefault(QStringLiteral("₽")), quantityStyle(),
                       quantityColor(), "currency"));
  cell->setMinimumWidth(qRound(controller_.width().value_or(w(70))));
  return controller_.layout(cell);
}

}  // namespace gs
