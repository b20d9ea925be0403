/*
 * Assembles the order panel and fills it from the application context. The constructor builds the
 * title bar, list, boxes and summary and shows the current order; configure() does the same for a
 * later order, starting a new measuring cycle first and scrolling to the end afterwards. Panel and
 * list share controller_: the panel sets how many prices to expect, the lines queue their rows,
 * and completion calls back into the list.
 */
#include "views/order/widget_order.h"

#include "app/services/service_app_context.h"
#include "core/services/style_switch.h"
#include "core/translate/app_translates.h"
#include "core/ui/display_scale.h"
#include "support/registry/registry.h"
#include "views/order/style_keys.h"
#include "views/order/styled_label.h"
#include "views/order/widget_loyalty_boxes.h"
#include "views/order/widget_order_line_list.h"
#include "views/order/widget_order_summary.h"
#include "views/widgets/designed/widget_app_icon.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace gs {

namespace {

// The settings icon runs its action as a tap task; the action itself is plain.
QCoro::Task<> runAction(std::function<void()> action) {
  // Calling an empty function would throw, so an unset action makes the tap do nothing. The
  // by-value parameter gives the coroutine its own copy, which survives the panel being deleted by
  // the action.
  if (action) action();
  co_return;
}

}  // namespace

WidgetOrder::WidgetOrder(QWidget* parent)
    : QWidget(parent),
      // The controller and its pending measurements end with the panel.
      controller_([this] { list_->applyPriceWidth(); }),
      list_(new WidgetOrderLineList(controller_)),
      boxes_(new WidgetLoyaltyBoxes),
      summary_(new WidgetOrderSummary) {
  setObjectName(QStringLiteral("WidgetOrder"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(buildTitleBar());
  auto* body = new QWidget;
  auto* bodyColumn = new QVBoxLayout(body);
  const int side = qRound(w(20));
  bodyColumn->setContentsMargins(side, qRound(h(16)), side, qRound(h(20)));
  bodyColumn->setSpacing(qRound(h(16)));
  bodyColumn->addWidget(list_, 1);
  bodyColumn->addWidget(boxes_);
  bodyColumn->addWidget(summary_);
  column->addWidget(body, 1);
  // Comes last: it writes to the title, the buttons and the three body widgets, which must all
  // exist.
  rebuild();
}

Order WidgetOrder::currentOrder() {
  const auto& payload = locate<ServiceAppContext>()->payload();
  return payload && payload->order() ? *payload->order() : Order();
}

// Two lines with 0 and 3 modifiers of their own give 1 + 4 = 5.
int WidgetOrder::expectedPriceCells(const Order& order) {
  int count = 0;
  for (const OrderItem& item : order.orderItems()) {
    count += 1 + static_cast<int>(item.modifiers().size());
  }
  return count;
}

QWidget* WidgetOrder::buildTitleBar() {
  // A design change makes a new panel, so the colours and styles are set once here.
  titleBar_ = new QWidget;
  titleBar_->setObjectName(QStringLiteral("orderTitleBar"));
  titleBar_->setAutoFillBackground(true);
  titleBar_->setFixedHeight(qRound(h(80)));
  QPalette palette = titleBar_->palette();
  palette.setColor(QPalette::Window, styleColor("general"));
  titleBar_->setPalette(palette);
  title_ = new StyledLabel;
  title_->setObjectName(QStringLiteral("orderTitle"));
  title_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  title_->applyStyle(styleText("name"), styleColor("basic_3"));
  developerButton_ = developerButton();
  settingsButton_ = settingsButton();
  auto* row = new QHBoxLayout(titleBar_);
  const int side = qRound(w(20));
  row->setContentsMargins(side, 0, side, 0);
  row->setSpacing(qRound(w(12)));
  row->addWidget(title_, 1, Qt::AlignVCenter);
  row->addWidget(developerButton_, 0, Qt::AlignVCenter);
  row->addWidget(settingsButton_, 0, Qt::AlignVCenter);
  return titleBar_;
}

// The buttons are built in the constructor, before setServiceActions() can be called, so the
// lambda looks the action up at each tap. Once the panel is gone the QPointer is null and an empty
// action runs.
WidgetAppIcon* WidgetOrder::developerButton() {
  const QPointer<WidgetOrder> self(this);
  auto* button =
      new WidgetAppIcon(QStringLiteral("assets/icons/bug.32.svg"), w(32), styleColor("basic_1"),
                        [self] { return runAction(self ? self->actions_.developer : nullptr); });
  button->setObjectName(QStringLiteral("orderDeveloperButton"));
  return button;
}

WidgetAppIcon* WidgetOrder::settingsButton() {
  const QPointer<WidgetOrder> self(this);
  auto* button = new WidgetAppIcon(
      QStringLiteral("assets/icons/settings.32.svg"), w(32), styleColor("basic_1"),
      [self] { return runAction(self ? self->actions_.settings : nullptr); });
  button->setObjectName(QStringLiteral("orderSettingsButton"));
  return button;
}

void WidgetOrder::setGround(const QColor& ground) { list_->setGround(ground); }

void WidgetOrder::configure(bool showServiceButtons) {
  showServiceButtons_ = showServiceButtons;
  // Must precede rebuild(): reset() also zeroes the expected count, and a count of 0 is never
  // reached. It also puts kept lines back to the starting width of 70.w.
  controller_.reset();
  rebuild();
  list_->scrollToEndAnimated();
}

void WidgetOrder::rebuild() {
  // Read once, so that the title, lines, boxes and summary show the same order.
  const Order order = currentOrder();
  updateTitleBar(order);
  controller_.setExpectedCount(expectedPriceCells(order));
  list_->setLines(order.orderItems());
  boxes_->setOrder(order);
  summary_->setOrder(order);
}

void WidgetOrder::updateTitleBar(const Order& order) {
  QString title = toUpperCaseIfDefault(AppTranslates::orderTitle);
  // Added after the upper-casing, so the number keeps its own letters; without a number the title
  // stands alone.
  if (order.number()) title += ' ' + *order.number();
  title_->setText(title);
  developerButton_->setVisible(showServiceButtons_);
  settingsButton_->setVisible(showServiceButtons_);
}

}  // namespace gs
