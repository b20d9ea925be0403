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
#include "views/widgets/designed/widget_app_divider.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QRegularExpression>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace gs {

namespace {

TextStyle productNameStyle() { return styleText("small_2"); }
QColor nameColor() { return styleColor("basic_3", "basic_1", "basic_3"); }
TextStyle quantityStyle() { return styleText("g_small_2", "small_2", "small_2"); }
QColor quantityColor() { return nameColor(); }
// `tertiary` is a light yellow: it reads on the dark grounds only.
QColor chargedColor() {
  return isDark() ? styleColor("dark_1", "tertiary", "tertiary")
                  : styleColor("dark_1", "secondary", "plain_1");
}
// Classic's `dark_1` is too light for its light ground, modern's reads on neither of its own.
QColor subduedColor() { return styleColor("dark_1", isDark() ? "dark_1" : "dark_2", "basic_3"); }

QString money(const Decimal& value) {
  return locate<ToolsMapperDecimal>()->roundPrice_optionalDot(value);
}

QVBoxLayout* bareColumn() {
  auto* column = new QVBoxLayout;
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  return column;
}

// A column inside `parent` shifted right by the indent.
QVBoxLayout* indentedColumn(QBoxLayout* parent) {
  QVBoxLayout* column = bareColumn();
  column->setContentsMargins(qRound(w(20)), 0, 0, 0);
  parent->addLayout(column);
  return column;
}

StyledLabel* label(const QString& text, const TextStyle& style, const QColor& color,
                   const char* objectName, QWidget* parent) {
  auto* result = new StyledLabel(text, style, color, parent);
  result->setObjectName(QString::fromLatin1(objectName));
  return result;
}

StyledLabel* nameLabel(const QString& text, const char* objectName, QWidget* parent) {
  auto* name = label(text, productNameStyle(), nameColor(), objectName, parent);
  name->setWordWrap(true);
  // A wrapped label may be laid out taller than its text; the text stays on the row's top.
  name->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // A new size policy drops the height-for-width that word wrap asked for; without it the
  // row takes the height of the label's size hint, often a line more than the text needs.
  QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  name->setSizePolicy(policy);
  return name;
}

// A row of cells sharing the top edge, added to `column`.
void addTopAlignedRow(QBoxLayout* column, std::initializer_list<QWidget*> cells,
                      int topMargin = 0) {
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, topMargin, 0, 0);
  row->setSpacing(qRound(w(8)));
  int stretch = 1;  // the first cell (the name) takes the free width
  for (QWidget* cell : cells) {
    if (cell) row->addWidget(cell, stretch, Qt::AlignTop);
    stretch = 0;
  }
  column->addLayout(row);
}

}  // namespace

WidgetOrderItem::WidgetOrderItem(const OrderItem& item, bool isFirst, bool isLast,
                                 WidgetOrderItemPriceWidthController& controller, QWidget* parent)
    : QWidget(parent), item_(item), isFirst_(isFirst), controller_(controller) {
  setObjectName(QStringLiteral("WidgetOrderItem"));
  setAttribute(Qt::WA_StaticContents);
  column_ = bareColumn();
  setLayout(column_);
  if (item_.isCompound()) {
    addCompoundLine();
  } else {
    addPlainLine();
  }
  bottomGap_ = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
  column_->addSpacerItem(bottomGap_);
  setLast(isLast);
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

void WidgetOrderItem::measureAgain() {
  for (QWidget* cell : priceCells_) controller_.layout(cell);
}

int WidgetOrderItem::bottomGap(const OrderItem& item, bool isLast) {
  return isLast ? 0 : qRound(h(shownModifiers(item).isEmpty() ? 24 : 34));
}

void WidgetOrderItem::setLast(bool isLast) {
  bottomGap_->changeSize(0, bottomGap(item_, isLast), QSizePolicy::Minimum, QSizePolicy::Fixed);
  column_->invalidate();
}

bool WidgetOrderItem::applyPriceWidth(int width) {
  bool changed = false;
  for (QWidget* cell : priceCells_) {
    if (cell->minimumWidth() == width) continue;
    cell->setMinimumWidth(width);
    changed = true;
  }
  // The list asks for the line's new height at once: the nested rows are laid out again now
  // rather than on the next turn of the loop.
  if (changed) column_->activate();
  return changed;
}

void WidgetOrderItem::addPlainLine() {
  addProduct(column_, item_.primary(), false);
  const QList<ModifierItem> modifiers = shownModifiers(item_);
  if (!modifiers.isEmpty()) addModifiers(column_, modifiers);
}

void WidgetOrderItem::addCompoundLine() {
  addProduct(column_, item_.primary(), true);
  if (!item_.modifiers().isEmpty()) addModifiers(column_, item_.modifiers());
  QVBoxLayout* halves = indentedColumn(column_);
  for (const ProductItem& half : {item_.primary(), *item_.secondary()}) {
    halves->addWidget(orderDivider(this));
    addProduct(halves, half, false);
    if (!half.modifiers().isEmpty()) addModifiers(halves, half.modifiers());
  }
}

void WidgetOrderItem::addProduct(QVBoxLayout* column, const ProductItem& product, bool nameOnly) {
  StyledLabel* name = nameLabel(displayName(product.name()), "orderItemName", this);
  const int top = isFirst_ ? 0 : qRound(h(12));
  if (nameOnly) {
    addTopAlignedRow(column, {name}, top);
    return;
  }
  StyledLabel* quantity = nullptr;
  if (product.quantity() != Decimal(1)) {
    quantity = label(money(product.quantity()), quantityStyle(), quantityColor(),
                     "orderItemQuantity", this);
  }
  QWidget* price =
      priceCell(money(product.cost()), quantityStyle(), quantityColor(), "orderItemPrice");
  addTopAlignedRow(column, {name, quantity, price}, top);
}

void WidgetOrderItem::addModifiers(QVBoxLayout* column, const QList<ModifierItem>& modifiers) {
  QVBoxLayout* block = indentedColumn(column);
  auto* header = new QHBoxLayout;
  header->setContentsMargins(0, 0, 0, 0);
  header->setSpacing(qRound(w(8)));
  block->addLayout(header);
  StyledLabel* title =
      label(toString(AppTranslates::orderModifiersTitle), styleText("g_small_2", "small", "small"),
            subduedColor(), "orderModifiersTitle", this);
  header->addWidget(title, 0, Qt::AlignBottom);
  WidgetAppDivider::Options rule;
  rule.color = styleColor("basic_2", "secondary", "basic_3");
  rule.thickness = configSwitch([](const DesignConfigBasic&) { return 1.0; },
                                [](const DesignConfigClassic&) { return 1.5; },
                                [](const DesignConfigModern&) { return 1.0; });
  // The rule runs through the middle of the small letters, clear of the title's feet.
  const QFontMetricsF metrics(title->font());
  rule.margin.setBottom(metrics.descent() + (metrics.xHeight() - *rule.thickness) / 2);
  auto* divider = new WidgetAppDivider(rule, this);
  divider->setObjectName(QStringLiteral("WidgetAppDivider"));
  header->addWidget(divider, 1, Qt::AlignBottom);
  for (const ModifierItem& modifier : modifiers) addModifierRow(block, modifier);
}

void WidgetOrderItem::addModifierRow(QVBoxLayout* column, const ModifierItem& modifier) {
  StyledLabel* name = nameLabel(toUpperCaseIfDefault(modifier.name()), "modifierName", this);
  if (modifier.quantity() <= Decimal(0)) {
    addTopAlignedRow(column, {name});
    return;
  }
  const bool charged = modifier.cost() > Decimal(0);
  auto* quantity =
      label(money(modifier.quantity()), quantityStyle(), quantityColor(), "modifierQuantity", this);
  const QString amount = (charged ? QStringLiteral("+ ") : QString()) + money(modifier.cost());
  const QColor amountColor = charged ? chargedColor() : subduedColor();
  QWidget* price =
      priceCell(amount, styleText("g_small_2", "small_2", "small_2"), amountColor, "modifierPrice");
  addTopAlignedRow(column, {name, quantity, price});
}

QWidget* WidgetOrderItem::priceCell(const QString& amount, const TextStyle& style,
                                    const QColor& color, const char* amountName) {
  auto* cell = new QWidget(this);
  cell->setObjectName(QStringLiteral("priceCell"));
  auto* row = new QHBoxLayout(cell);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->addStretch(1);
  row->addWidget(label(amount, style, color, amountName, cell));
  row->addWidget(label(QChar(0x00A0) + toUpperCaseIfDefault(QStringLiteral("₽")), quantityStyle(),
                       quantityColor(), "currency", cell));
  cell->setMinimumWidth(controller_.cellWidth());
  priceCells_.push_back(cell);
  return controller_.layout(cell);
}

}  // namespace gs
