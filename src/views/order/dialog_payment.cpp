/*
 * Draws the payment overlay: a translucent barrier over the whole widget and a centred card with a
 * title, a message, an optional line of earned points and a state icon. rebuild() reads the order
 * from the context and reduces it to a Shown value. Only when that value differs from the last one
 * does it take new colours and have fillCard() replace the card's contents. The paid state picks
 * the texts and the icon, and isCredited() decides on the points line and the spacing around it.
 */
#include "views/order/dialog_payment.h"

#include "app/services/service_app_context.h"
#include "core/services/style_switch.h"
#include "core/translate/app_translates.h"
#include "core/ui/display_scale.h"
#include "support/registry/registry.h"
#include "views/order/style_keys.h"
#include "views/order/styled_label.h"
#include "views/order/tinted_svg.h"
#include "views/widgets/designed/kit_style.h"
#include "views/widgets/designed/widget_app_progress_indicator.h"
#include "views/widgets/text/line_limited_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace gs {

namespace {

const QString kDoneIcon = QStringLiteral("assets/icons/promo_done.svg");

QColor barrierColor() {
  // Alpha runs to 255, so 102 lets the barrier cover at 40% and 204 at 80%.
  return configSwitch(
      [](const DesignConfigBasic& b) { return withAlpha(b.colorPlain000000(), 102); },
      [](const DesignConfigClassic& c) { return withAlpha(c.colorSuperDark303030(), 204); },
      [](const DesignConfigModern& m) { return withAlpha(m.colorPlain000000(), 102); });
}

constexpr int kTitleLines = 2;

TextStyle titleStyle() {
  TextStyle style = styleText("name");
  if (switchSelectsBasic()) style.height = 1.0;
  if (isModern()) {
    // The old weight is erased before the new one goes in, so the style ends up with a single
    // "wght" entry, and its other axes stay as they were.
    std::erase_if(style.variations, [](const FontVariation& v) { return v.axis == "wght"; });
    style.variations.insert(style.variations.begin(), FontVariation{QStringLiteral("wght"), 800});
  }
  return style;
}

QColor titleColor() { return styleColor("basic_3", "basic_2", isLight() ? "basic_1" : "basic_3"); }

TextStyle messageStyle() {
  TextStyle style = styleText("medium");
  if (switchSelectsBasic()) {
    // Unlike the title's change, this replaces the whole list, so axes set by the text style
    // itself are dropped.
    style.variations = {FontVariation{QStringLiteral("wght"), 500},
                        FontVariation{QStringLiteral("wdth"), 80}};
  }
  return style;
}

QColor messageColor() {
  return styleColor("basic_3", "basic_2", isLight() ? "basic_1" : "basic_3");
}

StyledLabel* centred(const QString& text, const TextStyle& style, const QColor& color,
                     const char* objectName) {
  auto* label = new StyledLabel(text, style, color);
  label->setObjectName(QString::fromLatin1(objectName));
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  return label;
}

// At most two lines, the second cut with an ellipsis.
QLabel* titleLabel(const QString& text) {
  auto* label = new LineLimitedLabel(text, kTitleLines);
  label->setObjectName(QStringLiteral("paymentTitle"));
  label->setAlignment(Qt::AlignCenter);
  label->setFont(titleStyle().toFont());
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, titleColor());
  label->setPalette(palette);
  return label;
}

// An unpaid order gets the request to pay, whoever the guest is. Once paid, the guest is thanked
// by name if there is a client with a non-empty name, and otherwise with the anonymous text.
QString messageText(const Order& order) {
  if (!order.isPayed()) return toString(AppTranslates::dialogPaymentMessage);
  if (order.client() && !order.client()->name().isEmpty()) {
    return withPlaceholders(toString(AppTranslates::dialogPaymentSuccessMessageClientName),
                            {order.client()->name()});
  }
  return toString(AppTranslates::dialogPaymentSuccessMessageAnonym);
}

}  // namespace

// The centred card, painted with rounded corners.
class DialogPayment::Card : public QWidget {
 public:
  using QWidget::QWidget;
  QColor color;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The corners outside this path stay unpainted, so the barrier behind the card shows through
    // them.
    shape.addRoundedRect(QRectF(rect()), 20, 20);
    painter.fillPath(shape, color);
  }
};

DialogPayment::DialogPayment(QWidget* parent) : QWidget(parent), card_(new Card(this)) {
  setObjectName(QStringLiteral("DialogPayment"));
  card_->setObjectName(QStringLiteral("paymentCard"));
  auto* centre = new QVBoxLayout(this);
  centre->addWidget(card_, 0, Qt::AlignCenter);
  rebuild();
}

void DialogPayment::rebuild() {
  const auto payload = locate<ServiceAppContext>()->payload();
  // With no payload or no order, a default Order stands in, so the functions below need no null
  // case.
  const Order order = payload && payload->order() ? *payload->order() : Order();
  // A context that leaves the card's state and texts as they are keeps the card, and its
  // indicator turning.
  Shown shown = shownOf(order);
  // Colours are not part of the comparison, so a new design alone does not get past this line;
  // ScreenHome::restyle() deletes the overlay, and its rebuild makes a new one if payment is still
  // on.
  if (shown_ == shown) return;
  shown_ = std::move(shown);
  barrier_ = barrierColor();
  // The card's colour has to be set before fillCard(), because addPointsLine() reads it to choose
  // a readable accent.
  card_->color = styleColor("plain_1", "basic_3", isLight() ? "basic_3" : "basic_1");
  fillCard(order);
  update();
}

bool DialogPayment::isCredited(const Order& order) {
  // Points count as credited only on a paid order with a client and at least 1 point; 0 points
  // leave the line out.
  return order.isPayed() && order.loyalty().orderPointsEarned() >= 1 && order.client();
}

DialogPayment::Shown DialogPayment::shownOf(const Order& order) {
  // Points that are not credited are stored as no value, so a change in them while the order is
  // unpaid does not refill the card.
  return {.paid = order.isPayed(),
          .creditedPoints =
              isCredited(order) ? std::optional(order.loyalty().orderPointsEarned()) : std::nullopt,
          .message = messageText(order)};
}

void DialogPayment::fillCard(const Order& order) {
  // The old layout goes first, since a widget that still has a layout does not accept another.
  // Deleting a layout leaves its widgets alive, so the card's direct children are deleted next,
  // each taking its own children along.
  delete card_->layout();
  for (QWidget* child : card_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete child;
  const bool paid = order.isPayed();
  const qint64 points = order.loyalty().orderPointsEarned();
  const bool credited = isCredited(order);
  card_->setMinimumWidth(qRound(f(350)));
  auto* column = new QVBoxLayout(card_);
  const int side = qRound(w(40));
  // The bottom margin is 0 because the spacing added after the icon makes the gap there.
  column->setContentsMargins(side, qRound(h(40)), side, 0);
  column->setSpacing(0);
  column->addWidget(titleLabel(toUpperCaseIfDefault(paid ? AppTranslates::dialogPaymentSuccessTitle
                                                         : AppTranslates::dialogPaymentTitle)));
  // With a points line the gap above the message grows from 20 to 36 and the one below it shrinks
  // from 80 to 52: 88 in all instead of 100, which gives part of the extra line's height back.
  column->addSpacing(qRound(h(credited ? 36 : 20)));
  auto* message = new QWidget;
  // A minimum, not a fixed height: short texts are centred in it by the stretches above and below,
  // and longer ones can make it taller.
  message->setMinimumHeight(qRound(h(70)));
  auto* messageColumn = new QVBoxLayout(message);
  messageColumn->setContentsMargins(0, 0, 0, 0);
  messageColumn->addStretch(1);
  messageColumn->addWidget(
      centred(messageText(order), messageStyle(), messageColor(), "paymentMessage"));
  if (credited) addPointsLine(messageColumn, points);
  messageColumn->addStretch(1);
  column->addWidget(message);
  column->addSpacing(qRound(h(credited ? 52 : 80)));
  column->addWidget(stateIcon(paid), 0, Qt::AlignHCenter);
  column->addSpacing(qRound(h(40)));
}

void DialogPayment::addPointsLine(QVBoxLayout* message, qint64 points) {
  const TextStyle style = messageStyle();
  // Modern's dark `general` is as dark as the dark card.
  QColor accent = styleColor("general", "general", isDark() ? "secondary" : "general");
  // The figure is 1.2 times the message size: 20 becomes 24, and a style without a size counts as
  // 20.
  const double figureSize = style.size.value_or(20) * 24.0 / 20.0;
  // The accent reads as a large text only: on a small screen the figure is body-sized.
  if (figureSize < kLargeTextSize) accent = readableOn(card_->color, accent);
  TextStyle figure = style.withColor(accent).withSize(figureSize);
  figure.height = 1.1;
  auto* line = new QWidget;
  auto* row = new QHBoxLayout(line);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->addStretch(1);
  auto* number = new StyledLabel('+' + QString::number(points), figure, accent);
  number->setObjectName(QStringLiteral("paymentPoints"));
  // Both labels sit on the baseline, so the larger figure and the smaller word read as one line of
  // text.
  row->addWidget(number, 0, Qt::AlignBaseline);
  auto* word = new StyledLabel(' ' + pluralBonus(points).toLower(), style, messageColor());
  word->setObjectName(QStringLiteral("paymentPointsWord"));
  row->addWidget(word, 0, Qt::AlignBaseline);
  row->addStretch(1);
  message->addWidget(line);
}

QWidget* DialogPayment::stateIcon(bool paid) {
  if (paid) {
    auto* icon = new QLabel;
    icon->setObjectName(QStringLiteral("paymentDoneIcon"));
    icon->setPixmap(tintedSvg(kDoneIcon, qRound(f(50)), styleColor("success")));
    return icon;
  }
  // The indicator turns within a box 50 high, centred in it.
  auto* box = new QWidget;
  box->setObjectName(QStringLiteral("paymentProgress"));
  // The same f(50) as the done icon, so the state row keeps its height when the order becomes
  // paid.
  box->setFixedHeight(qRound(f(50)));
  auto* centre = new QHBoxLayout(box);
  centre->setContentsMargins(0, 0, 0, 0);
  centre->addWidget(new WidgetAppProgressIndicator, 0, Qt::AlignCenter);
  return box;
}

void DialogPayment::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The card is a child widget and is painted after this, so the barrier stays behind it.
  painter.fillRect(rect(), barrier_);
}

}  // namespace gs
