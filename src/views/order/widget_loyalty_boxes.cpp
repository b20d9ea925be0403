#include "views/order/widget_loyalty_boxes.h"

#include "core/services/style_switch.h"
#include "core/translate/app_translates.h"
#include "core/ui/display_scale.h"
#include "views/order/style_keys.h"
#include "views/order/widget_animated_counter.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace gs {

namespace {

using namespace std::chrono_literals;

TextStyle figureStyle() { return styleText("basic", "title", "basic"); }

QColor zeroBackground() { return styleColor("basic_2", "superdark", "dark_1"); }

QColor bonusTextColor() {
  if (const auto configured = currentDesignConfig().buttonSecondaryTextColor()) return *configured;
  return styleColor("basic_3", "dark_1", "secondary");
}

}  // namespace

LoyaltyBox::LoyaltyBox(QWidget* figure, QWidget* parent)
    : QWidget(parent), title_(new StyledLabel(this)) {
  setFixedHeight(qRound(h(90)));
  title_->setObjectName(QStringLiteral("loyaltyBoxTitle"));
  title_->setWordWrap(true);
  auto* column = new QVBoxLayout(this);
  const int padding = qRound(w(10));
  column->setContentsMargins(padding, qRound(h(8)), padding, qRound(h(8)));
  column->addWidget(title_, 0, Qt::AlignTop | Qt::AlignLeft);
  column->addStretch(1);
  figure->setParent(this);
  column->addWidget(figure, 0, Qt::AlignBottom | Qt::AlignRight);
}

void LoyaltyBox::setLook(const QString& title, const QColor& background, const QColor& text) {
  title_->setText(title);
  title_->applyStyle(styleText("small_2"), text);
  background_ = background;
  update();
}

void LoyaltyBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath shape;
  shape.addRoundedRect(QRectF(rect()), 10, 10);
  painter.fillPath(shape, background_);
}

WidgetLoyaltyBoxes::WidgetLoyaltyBoxes(QWidget* parent)
    : QWidget(parent),
      promotionsFigure_(new StyledLabel),
      bonusCounter_(new WidgetAnimatedCounter),
      promotionsBox_(new LoyaltyBox(promotionsFigure_, this)),
      bonusBox_(new LoyaltyBox(bonusCounter_, this)) {
  setObjectName(QStringLiteral("orderLoyaltyBoxes"));
  promotionsBox_->setObjectName(QStringLiteral("promotionsBox"));
  bonusBox_->setObjectName(QStringLiteral("bonusBox"));
  promotionsFigure_->setObjectName(QStringLiteral("promotionsFigure"));
  bonusCounter_->setObjectName(QStringLiteral("bonusFigure"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(qRound(w(10)));
  row->addWidget(promotionsBox_, 1);
  row->addWidget(bonusBox_, 1);
}

void WidgetLoyaltyBoxes::setOrder(const Order& order) {
  const Loyalty& loyalty = order.loyalty();
  setVisible(loyalty.loyaltyEnabled());
  if (!loyalty.loyaltyEnabled()) return;
  updatePromotions(loyalty);
  bonusBox_->setVisible(loyalty.bonusEarnEnabled());
  if (loyalty.bonusEarnEnabled()) updateBonus(order);
}

void WidgetLoyaltyBoxes::updatePromotions(const Loyalty& loyalty) {
  const bool above = loyalty.promotionsApplied() > 0;
  const QColor text = above ? styleColor("basic_3", "basic_3", "basic_1")
                            : styleColor("basic_1", "basic_1", "basic_3");
  promotionsBox_->setLook(toUpperCaseIfDefault(AppTranslates::orderPromotions),
                          above ? styleColor("general", "general", "plain_1") : zeroBackground(),
                          text);
  promotionsFigure_->setText(QString::number(loyalty.promotionsApplied()));
  promotionsFigure_->applyStyle(figureStyle(), text);
}

void WidgetLoyaltyBoxes::updateBonus(const Order& order) {
  const qint64 points = order.loyalty().orderPointsEarned();
  const bool above = points > 0;
  const QColor text = above ? bonusTextColor() : styleColor("plain_1");
  const AppTranslates title =
      order.client() ? AppTranslates::orderFutureBonuses : AppTranslates::orderFutureBonusesAnonym;
  bonusBox_->setLook(toUpperCaseIfDefault(title),
                     above ? styleColor("secondary", "general", "secondary") : zeroBackground(),
                     text);
  WidgetAnimatedCounter::Spec spec;
  spec.style = figureStyle();
  spec.color = text;
  spec.value = static_cast<double>(points);
  spec.prefix = points >= 1 ? QStringLiteral("+ ") : QString();
  spec.duration = 2s;
  spec.separator = QStringLiteral(" ");
  bonusCounter_->setSpec(spec);
}

}  // namespace gs
