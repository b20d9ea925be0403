/*
 * Builds one order line as nested columns of text rows and keeps its prices in step with the
 * shared price column. The constructor takes fonts and colours from the current design, then lays
 * out a plain or a compound line; both paths end in addRow(), which records the priced rows and
 * queues them with the controller. Afterwards only the price width and the bottom gap change: the
 * list calls measureAgain() for a new cycle, applyPriceWidth() for a new width and setLast() when
 * the end of the order moves.
 */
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

}  // namespace

// The controller is kept by reference and must outlive the line. isFirst holds for the line's
// whole life, as it decides the divider and the spacing; isLast only sizes the bottom gap and can
// change later.
WidgetOrderItem::WidgetOrderItem(const OrderItem& item, bool isFirst, bool isLast,
                                 WidgetOrderItemPriceWidthController& controller, QWidget* parent)
    : QWidget(parent),
      item_(item),
      isFirst_(isFirst),
      controller_(controller),
      look_(currentLook()) {
  setObjectName(QStringLiteral("WidgetOrderItem"));
  // A line that becomes the last one or stops being it only changes its gap at the bottom:
  // the rest of it stays drawn.
  setAttribute(Qt::WA_StaticContents);
  column_ = bareColumn();
  setLayout(column_);
  if (!isFirst_) column_->addWidget(orderDivider(this));
  if (item_.isCompound()) {
    addCompoundLine();
  } else {
    addPlainLine();
  }
  // Kept as the column's last item, so that a change of the gap moves none of the rows above it.
  bottomGap_ = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
  column_->addSpacerItem(bottomGap_);
  setLast(isLast);
}

QString WidgetOrderItem::displayName(const QString& name) {
  // Each match ends at the first closing bracket, so "Latte [a] [b]" loses both segments and
  // becomes "LATTE" with upper-casing on. A bracket that is never closed stays in the name.
  static const QRegularExpression bracketed(QStringLiteral("\\s*\\[[^\\]]*\\]\\s*"));
  return toUpperCaseIfDefault(QString(name).replace(bracketed, QString()).trimmed());
}

QList<ModifierItem> WidgetOrderItem::shownModifiers(const OrderItem& item) {
  QList<ModifierItem> modifiers = item.modifiers();
  // A compound line leaves the product's modifiers out here because they are listed under its
  // halves.
  if (!item.isCompound()) modifiers += item.primary().modifiers();
  return modifiers;
}

WidgetOrderItem::Look WidgetOrderItem::currentLook() {
  // `tertiary` is a light yellow: it reads on the dark grounds only.
  const QColor charged = isDark() ? styleColor("dark_1", "tertiary", "tertiary")
                                  : styleColor("dark_1", "secondary", "plain_1");
  // Classic's `dark_1` is too light for its light ground, modern's reads on neither of its own.
  const QColor subdued = styleColor("dark_1", isDark() ? "dark_1" : "dark_2", "basic_3");
  // The values follow the field order of Look. Its two fonts and three colours have the same
  // types, so a swapped pair would still compile.
  return {styleText("small_2").toFont(),
          styleColor("basic_3", "basic_1", "basic_3"),
          styleText("g_small_2", "small_2", "small_2").toFont(),
          charged,
          subdued,
          QChar(0x00A0) + toUpperCaseIfDefault(QStringLiteral("₽"))};
}

void WidgetOrderItem::measureAgain() {
  // The controller counts each cycle from 0, so a kept line has to queue its prices again or the
  // count would fall short.
  for (OrderLineRow* row : pricedRows_) controller_.measureAfterFrame(*row);
}

int WidgetOrderItem::bottomGap(const OrderItem& item, bool isLast) {
  // With modifiers the gap is 34.h, without them 24.h. The list uses the same figures to adjust a
  // row's height: a line with modifiers that becomes the last one loses 34.h.
  return isLast ? 0 : qRound(h(shownModifiers(item).isEmpty() ? 24 : 34));
}

void WidgetOrderItem::setLast(bool isLast) {
  bottomGap_->changeSize(0, bottomGap(item_, isLast), QSizePolicy::Minimum, QSizePolicy::Fixed);
  // Changing a spacer's size does not tell its layout, which would go on using the old gap.
  column_->invalidate();
}

bool WidgetOrderItem::applyPriceWidth(int width) {
  bool changed = false;
  // The |= calls every row even after one has changed; a short-circuiting || would leave the later
  // rows at the old width.
  for (OrderLineRow* row : pricedRows_) changed |= row->setPriceColumnWidth(width);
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
  // The primary product appears twice, as the heading without a price and as the first half with
  // one. The secondary is dereferenced unchecked, so this method is for compound lines only.
  for (const ProductItem& half : {item_.primary(), *item_.secondary()}) {
    halves->addWidget(orderDivider(this));
    addProduct(halves, half, false);
    if (!half.modifiers().isEmpty()) addModifiers(halves, half.modifiers());
  }
}

void WidgetOrderItem::addProduct(QVBoxLayout* column, const ProductItem& product, bool nameOnly) {
  if (!isFirst_) column->addSpacing(qRound(h(12)));
  const RowText name = nameText("orderItemName", displayName(product.name()));
  if (nameOnly) {
    addRow(column, "productRow", name);
    return;
  }
  std::optional<RowText> quantity;
  // A quantity of 1 is left out; 2 or 0.5 is shown.
  if (product.quantity() != Decimal(1)) {
    quantity = quantityText("orderItemQuantity", product.quantity());
  }
  addRow(column, "productRow", name, quantity,
         price("orderItemPrice", money(product.cost()), look_.nameColor));
}

void WidgetOrderItem::addModifiers(QVBoxLayout* column, const QList<ModifierItem>& modifiers) {
  // Indents add up: modifiers under a half of a compound line stand 40.w in, 20.w for the half and
  // 20.w for the block.
  QVBoxLayout* block = indentedColumn(column);
  auto* header = new QHBoxLayout;
  header->setContentsMargins(0, 0, 0, 0);
  header->setSpacing(qRound(w(8)));
  block->addLayout(header);
  auto* title = new StyledLabel(toString(AppTranslates::orderModifiersTitle),
                                styleText("g_small_2", "small", "small"), look_.subduedColor, this);
  title->setObjectName(QStringLiteral("orderModifiersTitle"));
  header->addWidget(title, 0, Qt::AlignBottom);
  WidgetAppDivider::Options rule;
  rule.color = styleColor("basic_2", "secondary", "basic_3");
  rule.thickness = configSwitch([](const DesignConfigBasic&) { return 1.0; },
                                [](const DesignConfigClassic&) { return 1.5; },
                                [](const DesignConfigModern&) { return 1.0; });
  // The rule runs through the middle of the small letters, clear of the title's feet.
  const QFontMetricsF metrics(title->font());
  // Measured from the bottom edge that title and rule share. With a descent of 4, an x-height of 8
  // and a thickness of 1 the margin is 4 + 7 / 2 = 7.5, which centres the rule at 8, half the
  // x-height above the baseline.
  rule.margin.setBottom(metrics.descent() + (metrics.xHeight() - *rule.thickness) / 2);
  auto* divider = new WidgetAppDivider(rule, this);
  divider->setObjectName(QStringLiteral("WidgetAppDivider"));
  header->addWidget(divider, 1, Qt::AlignBottom);
  for (const ModifierItem& modifier : modifiers) addModifierRow(block, modifier);
}

void WidgetOrderItem::addModifierRow(QVBoxLayout* column, const ModifierItem& modifier) {
  const RowText name = nameText("modifierName", toUpperCaseIfDefault(modifier.name()));
  // Such a modifier shows its name only and takes no part in the price measuring.
  if (modifier.quantity() <= Decimal(0)) {
    addRow(column, "modifierRow", name);
    return;
  }
  const bool charged = modifier.cost() > Decimal(0);
  const QString amount = (charged ? QStringLiteral("+ ") : QString()) + money(modifier.cost());
  addRow(column, "modifierRow", name, quantityText("modifierQuantity", modifier.quantity()),
         price("modifierPrice", amount, charged ? look_.chargedColor : look_.subduedColor));
}

void WidgetOrderItem::addRow(QVBoxLayout* column, const char* objectName, const RowText& name,
                             const std::optional<RowText>& quantity,
                             const std::optional<OrderLineRow::Price>& price) {
  auto* row = new OrderLineRow(name, quantity, price, this);
  row->setObjectName(QString::fromLatin1(objectName));
  column->addWidget(row);
  if (!price) return;
  // The row starts at the column's present width, so it lines up with its neighbours before it is
  // measured. Its own width counts only after the frame, and a wider common width comes back
  // through applyPriceWidth().
  row->setPriceColumnWidth(controller_.cellWidth());
  pricedRows_.push_back(row);
  controller_.measureAfterFrame(*row);
}

RowText WidgetOrderItem::nameText(const char* role, const QString& text) const {
  return {role, text, look_.name, look_.nameColor};
}

RowText WidgetOrderItem::quantityText(const char* role, const Decimal& quantity) const {
  // Quantities get the same rounding and format as prices.
  return {role, money(quantity), look_.amount, look_.nameColor};
}

OrderLineRow::Price WidgetOrderItem::price(const char* role, const QString& amount,
                                           const QColor& color) const {
  // Only the amount takes the caller's colour; the currency sign keeps the name's colour, also
  // beside a charged or subdued amount.
  return {{role, amount, look_.amount, color},
          {"currency", look_.currency, look_.amount, look_.nameColor}};
}

}  // namespace gs
