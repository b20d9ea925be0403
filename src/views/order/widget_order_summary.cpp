/*
 * Builds a column of captioned order figures once, then refills the figures for each order it is
 * handed. The constructor creates the labels and counters, places them with addLine and
 * addDivider, and applies the texts and styles that never depend on an order. setOrder then reads
 * the order and sends the discount, the points and the amount due to one update method each. Those
 * methods also pick colours, because a figure above zero is drawn differently from a zero. A new
 * summary needs a setOrder call before it shows an order.
 */
#include "views/order/widget_order_summary.h"

#include "app/services/service_app_context.h"
#include "app/tools/tools_mapper_decimal.h"
#include "core/services/style_switch.h"
#include "core/translate/app_translates.h"
#include "core/ui/display_scale.h"
#include "support/registry/registry.h"
#include "support/tools/tools_mapper.h"
#include "views/order/order_divider.h"
#include "views/order/style_keys.h"
#include "views/order/widget_animated_counter.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace gs {

namespace {

using namespace std::chrono_literals;

// The leading space sets the sign off from its figure: the lines are laid out with spacing 0, and
// the total's counter takes this text as its suffix.
const QString kCurrency = QStringLiteral(" ₽");

// Shared by the captions, figures and currency signs of the amount, discount and points lines; the
// total has styles of its own.
TextStyle summaryStyle() { return styleText("small_2"); }
// Classic `basic_3` is the order column's own colour: its texts take `basic_1`, like its amounts.
// Modern draws the order on `general`: `basic_3` and `plain_1` are the neutrals that read on
// it in both themes. Classic's `secondary` is as dark as its dark theme's ground, its `dark_1`
// as light as the light one's; basic's `green` is too light for its light ground.
QColor summaryColor() { return styleColor("plain_2", "basic_1", "basic_3"); }
// For a discount or spent points above zero. In basic's light theme this is the same `plain_2` as
// summaryColor(), so there the figure matches its caption.
QColor positiveColor() {
  return isDark() ? styleColor("green", "tertiary", "plain_1")
                  : styleColor("plain_2", "secondary", "plain_1");
}
// For a figure that is not above zero. Only classic's choice depends on the theme.
QColor zeroColor() { return styleColor("dark_1", isDark() ? "dark_1" : "dark_2", "basic_3"); }
QColor dividerColor() {
  return styleColor("basic_2", "secondary", isDark() ? "basic_1" : "basic_3");
}

double toReal(const Decimal& value) {
  return QString::fromStdString(value.toStdString()).toDouble();
}

// The label starts without a parent; the line whose layout it is added to becomes its parent and
// owner.
StyledLabel* named(const char* objectName) {
  auto* label = new StyledLabel;
  label->setObjectName(QString::fromLatin1(objectName));
  return label;
}

}  // namespace

WidgetOrderSummary::WidgetOrderSummary(QWidget* parent)
    : QWidget(parent),
      amountCaption_(named("summaryAmountCaption")),
      amountValue_(named("summaryAmount")),
      amountCurrency_(named("summaryAmountCurrency")),
      discountCaption_(named("summaryDiscountCaption")),
      discountValue_(new WidgetAnimatedCounter),
      discountCurrency_(named("summaryDiscountCurrency")),
      pointsCaption_(named("summaryPointsCaption")),
      pointsValue_(named("summaryPoints")),
      totalCaption_(named("summaryTotalCaption")),
      totalValue_(new WidgetAnimatedCounter) {
  setObjectName(QStringLiteral("WidgetOrderSummary"));
  discountValue_->setObjectName(QStringLiteral("summaryDiscount"));
  totalValue_->setObjectName(QStringLiteral("summaryTotal"));
  // This layout must be in place before the first addLine or addDivider, since both append to
  // layout().
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(qRound(h(6)));
  QHBoxLayout* amount = addLine(amountCaption_, true);
  amount->addWidget(amountValue_);
  amount->addWidget(amountCurrency_);
  addDivider();
  QHBoxLayout* discount = addLine(discountCaption_, true);
  discount->addWidget(discountValue_);
  discount->addWidget(discountCurrency_);
  addDivider();
  addLine(pointsCaption_, true)->addWidget(pointsValue_);
  addDivider();
  // The one line free to take its own height, as its texts don't use the style that the h(20)
  // lines share. The counter is aligned to the top like the caption.
  addLine(totalCaption_, false)->addWidget(totalValue_, 0, Qt::AlignTop);
  applyFixedStyles();
}

// Captions, the currency and the amount's colour stay for the summary's life: a new design,
// theme or scale makes the order's views anew.
void WidgetOrderSummary::applyFixedStyles() {
  const TextStyle style = summaryStyle();
  const QColor color = summaryColor();
  amountCaption_->setText(toUpperCaseIfDefault(AppTranslates::orderSummaryName));
  amountCaption_->applyStyle(style, color);
  // Only basic sets the amount apart from its caption; for classic and modern these are the
  // colours of summaryColor().
  amountValue_->applyStyle(style, styleColor("basic_3", "basic_1", "basic_3"));
  amountCurrency_->setText(kCurrency);
  amountCurrency_->applyStyle(style, color);
  discountCaption_->setText(toUpperCaseIfDefault(AppTranslates::orderSummaryDiscount));
  discountCaption_->applyStyle(style, color);
  // Text only: the sign's colour follows the discount, so updateDiscount styles it on each order.
  discountCurrency_->setText(kCurrency);
  pointsCaption_->setText(toUpperCaseIfDefault(AppTranslates::orderSummaryPoints));
  pointsCaption_->applyStyle(style, color);
  totalCaption_->setText(toUpperCaseIfDefault(AppTranslates::orderSummaryTotal));
  totalCaption_->applyStyle(styleText("medium"), color);
}

// Returns the row so that the caller can append the figure after the caption. The caption's
// stretch of 1 takes the spare width, which pushes the figures to the right end.
QHBoxLayout* WidgetOrderSummary::addLine(StyledLabel* caption, bool fixedHeight) {
  auto* line = new QWidget(this);
  if (fixedHeight) line->setFixedHeight(qRound(h(20)));
  auto* row = new QHBoxLayout(line);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->addWidget(caption, 1, Qt::AlignTop | Qt::AlignLeft);
  layout()->addWidget(line);
  return row;
}

void WidgetOrderSummary::addDivider() {
  layout()->addWidget(orderDivider(this, dividerColor()));
}

// The total is read once and also passed to getAmountDue, so the amount shown and the amount due
// start from the same value. The rounding rule is looked up on each call, so a changed rule takes
// effect with the next order.
void WidgetOrderSummary::setOrder(const Order& order) {
  const Decimal total = order.getTotalPrice();
  amountValue_->setText(locate<ToolsMapperDecimal>()->roundPrice_optionalDot(total));
  updateDiscount(order.discountAmount());
  updatePoints(order.loyalty().orderPointsSpent());
  updateTotal(order.getAmountDue(total, locate<ServiceAppContext>()->roundingRule()));
}

// One test drives the dash and both colours: 150 gets the dash and positiveColor(), while 0 gets
// no dash and zeroColor() for figure and sign alike. The dash is a prefix because the discount
// itself is a positive number.
void WidgetOrderSummary::updateDiscount(const Decimal& discount) {
  const bool above = discount > Decimal(0);
  WidgetAnimatedCounter::Spec spec;
  spec.style = summaryStyle();
  spec.color = above ? positiveColor() : zeroColor();
  spec.value = toReal(discount);
  spec.prefix = above ? QStringLiteral("—") : QString();
  spec.duration = 2s;
  spec.separator = QStringLiteral(" ");
  // Taken from the Decimal, since the double made for the counter no longer tells how many places
  // the amount had.
  spec.fractionDigits = locate<ToolsMapperDecimal>()->decimalPlaces(discount);
  discountValue_->setSpec(spec);
  discountCurrency_->applyStyle(spec.style, above ? summaryColor() : zeroColor());
}

// Points are a plain double, not a Decimal, and carry no currency sign. The style is applied again
// each time because the colour depends on the value.
void WidgetOrderSummary::updatePoints(double spent) {
  pointsValue_->setText(ToolsMapper::roundPrice_optionalDot(spent));
  pointsValue_->applyStyle(summaryStyle(), spent > 0 ? positiveColor() : zeroColor());
}

void WidgetOrderSummary::updateTotal(const Decimal& due) {
  WidgetAnimatedCounter::Spec spec;
  spec.style = styleText("basic");
  spec.color = styleColor("plain_2", isDark() ? "tertiary" : "secondary", "plain_1");
  spec.value = toReal(due);
  // The sign belongs to the counter here instead of standing in a label of its own, so it stays
  // with the figure when the text shrinks.
  spec.suffix = kCurrency;
  spec.duration = 2s;
  spec.separator = QStringLiteral(".");
  spec.fractionDigits = locate<ToolsMapperDecimal>()->decimalPlaces(due);
  spec.shrinkToFit = true;  // the amount due is never cut
  totalValue_->setSpec(spec);
}

}  // namespace gs
