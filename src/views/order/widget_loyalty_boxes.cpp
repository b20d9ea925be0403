#include "views/order/widget_loyalty_boxes.h"

#include "core/services/style_switch.h"
#include "core/translate/app_translates.h"
#include "core/ui/display_scale.h"
#include "views/order/style_keys.h"
#include "views/order/widget_animated_counter.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace gs {

namespace {

using namespace std::chrono_literals;

TextStyle figureStyle() { return styleText("basic", "title", "basic"); }

// `font` made smaller in the ratio of `room` to `needed` when it needs more than there is.
QFont shrunkToRoom(QFont font, int needed, int room) {
  if (needed <= room || room <= 0) return font;
  font.setPixelSize(std::max(1, font.pixelSize() * room / needed));
  return font;
}

QColor zeroBackground() { return styleColor("basic_2", "superdark", "dark_1"); }

QColor bonusTextColor() {
  if (const auto configured = currentDesignConfig().buttonSecondaryTextColor()) return *configured;
  // Modern `secondary` would be the box's own colour.
  return styleColor("basic_3", "dark_1", "plain_1");
}

}  // namespace

LoyaltyBox::LoyaltyBox(QLabel* figure, QWidget* parent)
    : QWidget(parent), title_(new StyledLabel(this)), figure_(figure) {
  setFixedHeight(qRound(h(90)));
  title_->setObjectName(QStringLiteral("loyaltyBoxTitle"));
  title_->setWordWrap(true);
  title_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  figure_->setParent(this);
  figure_->setAlignment(Qt::AlignRight | Qt::AlignBottom);
}

// The title and the figure keep their own corners: a large figure's line box may reach
// under the title's, but neither is squeezed out of the box.
void LoyaltyBox::resizeEvent(QResizeEvent*) { placeContent(); }

void LoyaltyBox::placeContent() {
  const int side = qRound(w(10));
  const int vertical = qRound(h(8));
  const int titleWidth = std::max(0, width() - 2 * side);
  title_->setGeometry(side, vertical, titleWidth, title_->heightForWidth(titleWidth));
  fitFigure(height() - 2 * vertical - title_->height(), titleWidth);
  // As wide as the box, so a figure that grows while it counts stays at the right.
  const int figureHeight = figure_->sizeHint().height();
  figure_->setGeometry(side, height() - vertical - figureHeight, titleWidth, figureHeight);
  title_->raise();
}

// The figure is fitted from its design size each time: a box laid out narrow first (its title
// on two lines) and wide later gets its large figure back.
void LoyaltyBox::fitFigure(int heightRoom, int widthRoom) {
  if (!figureFont_) return;
  // A title on two lines leaves less room than the design's figure takes. Digits reach from
  // the descent up to the capital height; the empty top of the line box may lie under the title.
  const QFontMetrics design(*figureFont_);
  QFont font = shrunkToRoom(*figureFont_, design.capHeight() + design.descent(), heightRoom);
  // A figure wider than the box (a large sum of points) is made smaller rather than cut.
  font = shrunkToRoom(font, QFontMetrics(font).horizontalAdvance(figure_->text()), widthRoom);
  if (font != figure_->font()) figure_->setFont(font);
}

void LoyaltyBox::setLook(const QString& title, const QColor& background, const QColor& text,
                         const QFont& figureFont) {
  title_->setText(title);
  title_->applyStyle(styleText("small_2"), text);
  background_ = background;
  figureFont_ = figureFont;
  placeContent();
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
  const Shown shown{loyalty.loyaltyEnabled(), loyalty.bonusEarnEnabled(),
                    loyalty.promotionsApplied(), loyalty.orderPointsEarned(),
                    order.client().has_value()};
  if (shown_ == shown) return;
  shown_ = shown;
  setVisible(loyalty.loyaltyEnabled());
  if (!loyalty.loyaltyEnabled()) return;
  updatePromotions(loyalty);
  bonusBox_->setVisible(loyalty.bonusEarnEnabled());
  if (loyalty.bonusEarnEnabled()) updateBonus(order);
}

void WidgetLoyaltyBoxes::updatePromotions(const Loyalty& loyalty) {
  const bool above = loyalty.promotionsApplied() > 0;
  const QColor background = above ? styleColor("general", "general", "plain_1") : zeroBackground();
  const QColor text = readableOn(background, above ? styleColor("basic_3", "basic_3", "basic_1")
                                                   : styleColor("basic_1", "basic_1", "basic_3"));
  promotionsFigure_->setText(QString::number(loyalty.promotionsApplied()));
  promotionsFigure_->applyStyle(figureStyle(), text);
  promotionsBox_->setLook(toUpperCaseIfDefault(AppTranslates::orderPromotions), background, text,
                          figureStyle().toFont());
}

void WidgetLoyaltyBoxes::updateBonus(const Order& order) {
  const qint64 points = order.loyalty().orderPointsEarned();
  const bool above = points > 0;
  const QColor background =
      above ? styleColor("secondary", "general", "secondary") : zeroBackground();
  const QColor text = readableOn(background, above ? bonusTextColor() : styleColor("plain_1"));
  const AppTranslates title =
      order.client() ? AppTranslates::orderFutureBonuses : AppTranslates::orderFutureBonusesAnonym;
  WidgetAnimatedCounter::Spec spec;
  spec.style = figureStyle();
  spec.color = text;
  spec.value = static_cast<double>(points);
  spec.prefix = points >= 1 ? QStringLiteral("+ ") : QString();
  spec.duration = 2s;
  spec.separator = QStringLiteral(" ");
  bonusCounter_->setSpec(spec);
  bonusBox_->setLook(toUpperCaseIfDefault(title), background, text, spec.style.toFont());
}

}  // namespace gs
