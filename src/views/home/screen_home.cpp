#include "views/home/screen_home.h"

#include "app/boot/app.h"
#include "app/services/event_app_context_changed.h"
#include "app/services/event_start_payload_changed.h"
#include "app/services/service_app_context.h"
#include "app/services/service_auth.h"
#include "app/services/service_log_sender.h"
#include "app/services/service_payloads.h"
#include "app/services/service_terminals.h"
#include "core/services/event_design_update.h"
#include "core/services/service_drovik_debug.h"
#include "core/services/style_switch.h"
#include "core/tools/secret_mask.h"
#include "support/app/uncaught_errors.h"
#include "support/crash/crash_reporter.h"
#include "support/debug/debug_payload.h"
#include "support/errors.h"
#include "support/logger/log.h"
#include "support/registry/registry.h"
#include "views/debug/screen_debug.h"
#include "views/order/dialog_payment.h"
#include "views/order/style_keys.h"
#include "views/order/widget_order.h"
#include "views/promo/widget_promo_bar.h"
#include "views/service/dialog_connect.h"
#include "views/service/settings_action.h"
#include "views/service/widget_alert.h"
#include "views/widgets/designed/widget_app_scaffold.h"

#include <QApplication>
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <utility>

namespace gs {

namespace {

using namespace std::chrono_literals;

constexpr milliseconds kServiceButtonsShown = 5s;
// How a portrait screen's guest band shares its width between the guest card and the
// promotions.
constexpr int kPortraitGuestShare = 3;
constexpr int kPortraitPromoShare = 2;

void fillBackground(QWidget* widget, const QColor& color) {
  widget->setAutoFillBackground(true);
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, color);
  widget->setPalette(palette);
}

// The context's greeting images are shown while no order is open.
bool idleWanted() {
  const auto service = locate<ServiceAppContext>();
  const auto& payload = service->payload();
  return payload && !payload->orderOpened().value_or(false) &&
         !service->getGreetingPromoImages().isEmpty();
}

bool paymentState() {
  const auto& payload = locate<ServiceAppContext>()->payload();
  if (!payload) return false;
  return payload->isPaymentScreen() || (payload->order() && payload->order()->isPayed());
}

bool promoBarWanted() {
  const auto service = locate<ServiceAppContext>();
  const auto& payload = service->payload();
  const bool recommendations =
      payload && payload->order() && !payload->order()->loyalty().recommendations().isEmpty();
  return recommendations || !service->getPromotions().isEmpty();
}

// Logs and reports a failed step of the connection check; gives the text its alert shows.
QString reportCheckFailure(const QString& line, const std::exception& error) {
  logE(line, error);
  reportException(error);
  return errorText(error);
}

Json jsonOrNull(const JsonSerializableModel* model) { return model ? model->toJson() : Json(); }

// The terminal configuration of the connect handshake, its PIN masked.
Json terminalConfigJson() {
  const auto& response = locate<ServiceTerminals>()->connectData();
  if (!response || !response->config.data) return nullptr;
  return SecretMask::maskKey(response->config.data->toJson(), "settings_pin");
}

// What the developer icon shows: the slideshow has nothing of its own to show.
DebugPayload debugPayload(const ScreenHome& screen) {
  if (screen.showsIdle()) return DebugPayload(QStringLiteral("WidgetIdle"));
  return DebugPayload::fromObject(QStringLiteral("ScreenHome"), screen.onDebugTap());
}

const QEvent::Type kRebuildEvent = QEvent::Type(QEvent::registerEventType());

}  // namespace

ScreenHome::ScreenHome(std::unique_ptr<HomeSlots> parts, QWidget* parent)
    : QWidget(parent), slots_(std::move(parts)) {
  setObjectName(QStringLiteral("ScreenHome"));
  locate<ServiceDrovikDebug>()->setDebugEnabled(false);
  locate<ServiceLogSender>()->init();
  scaleListener_ = locate<ServiceDisplayScale>()->addListener([this] { restyle(); });
  auto bus = locate<ToolsEventBus>();
  designSubscription_ = ScopedSubscription(
      bus->subscribe<EventDesignUpdate>([this](const EventDesignUpdate&) { restyle(); }));
  contextSubscription_ = ScopedSubscription(bus->subscribe<EventAppContextChanged>(
      [this](const EventAppContextChanged&) { rebuildOnNextTurn(); }));
  payloadSubscription_ = ScopedSubscription(bus->subscribe<EventStartPayloadChanged>(
      [this](const EventStartPayloadChanged&) { onStartPayloadChanged(); }));
  firstFrame_ = scheduler().singleShot(0ms, [this] { afterFirstFrame(); });
  qApp->installEventFilter(this);
  rebuild();
  locate<ServiceDrovikDebug>()->overlay(this, [this] { return debugPayload(*this); });
}

ScreenHome::~ScreenHome() {
  qApp->removeEventFilter(this);
  if (Registry::instance().isRegistered<ServiceDisplayScale>()) {
    locate<ServiceDisplayScale>()->removeListener(scaleListener_);
  }
  serviceButtonsTimer_.reset();
  designSubscription_.reset();
  contextSubscription_.reset();
}

void ScreenHome::afterFirstFrame() { runDetached(checkConfig()); }

void ScreenHome::onStartPayloadChanged() {
  if (!DialogConnect::closeUnlessPairing()) return;
  runDetached(checkConfig());
}

QCoro::Task<> ScreenHome::checkConfig() {
  const QPointer<ScreenHome> self(this);
  if (!locate<ServicePayloads>()->pluginConnectionData()) {
    // Pairing goes on inside the dialog.
    auto pairing = DialogConnect::show(false);
    co_await std::move(pairing);
    co_return;
  }
  std::optional<QString> failure;
  if (!locate<ServiceAuth>()->isContainsToken()) {
    try {
      auto token = locate<ServiceAuth>()->getNewToken(true);
      co_await std::move(token);
    } catch (const std::exception& error) {
      failure = reportCheckFailure(QStringLiteral("Failed get new token"), error);
    }
    if (!self) co_return;
  }
  if (!failure) {
    try {
      ConnectOptions options;
      options.isShowDefaultErrors = false;
      options.withProgressDialog = true;
      auto connecting = locate<ServiceTerminals>()->sendConnect(options);
      co_await std::move(connecting);
    } catch (const std::exception& error) {
      failure = reportCheckFailure(QStringLiteral("Failed connect to terminals"), error);
    }
  }
  if (failure) {
    if (!self) co_return;
    auto alert = self->showRetryAlert(*failure);
    co_await std::move(alert);
    co_return;
  }
  try {
    SubscribeOptions options;
    options.isShowDefaultErrors = false;
    auto subscribing = locate<ServiceTerminals>()->sendSubscribe(options);
    co_await std::move(subscribing);
  } catch (const std::exception& error) {
    // The subscription timer tries again.
    logE(QStringLiteral("Failed subscribe to updates, повтор через таймер подписки"), error);
    reportException(error);
  }
}

QCoro::Task<> ScreenHome::showRetryAlert(QString message) {
  const QPointer<ScreenHome> self(this);
  auto* alert = WidgetAlert::errorRetry(message, [self] {
    if (self) runDetached(self->checkConfig());
  });
  auto opening = alert->open(false);
  co_await std::move(opening);
}

// Contexts can arrive faster than frames are drawn (a burst after a reconnect): one rebuild on
// the next turn of the event loop shows the newest of them, like a frame would.
void ScreenHome::rebuildOnNextTurn() {
  if (std::exchange(rebuildPosted_, true)) return;
  QCoreApplication::postEvent(this, new QEvent(kRebuildEvent));
}

bool ScreenHome::event(QEvent* event) {
  if (event->type() != kRebuildEvent) return QWidget::event(event);
  rebuildPosted_ = false;
  rebuild();
  return true;
}

void ScreenHome::rebuild() {
  if (idleWanted()) {
    showIdle();
  } else {
    showWorking();
  }
}

// Views keep what a new context leaves unchanged; a new design or scale draws them all anew.
void ScreenHome::restyle() {
  dropWorking();
  delete idle_.data();
  rebuild();
}

void ScreenHome::showIdle() {
  dropWorking();
  if (!idle_) {
    idle_ = slots_->idle(this);
    idle_->setGeometry(rect());
    idle_->show();
    stackUnderPages();
  }
  idle_->refresh();
}

void ScreenHome::showWorking() {
  delete idle_.data();
  if (!working_) buildWorking();
  updateColumns();
  order_->configure(serviceButtonsVisible_);
  updatePayment(paymentState());
  logScreenParams();
}

void ScreenHome::buildWorking() {
  const bool portrait = locate<ServiceDisplayScale>()->isPortrait();
  auto* body = new QWidget;
  // Landscape: the guest's column beside the order. Portrait: the guest's band above it.
  QBoxLayout* main =
      portrait ? static_cast<QBoxLayout*>(new QVBoxLayout(body)) : new QHBoxLayout(body);
  main->setContentsMargins(0, 0, 0, 0);
  main->setSpacing(0);
  leftColumn_ = new QWidget;
  leftColumn_->setObjectName(portrait ? QStringLiteral("homeGuestBand")
                                      : QStringLiteral("homeLeftColumn"));
  QBoxLayout* guest = portrait ? static_cast<QBoxLayout*>(new QHBoxLayout(leftColumn_))
                               : new QVBoxLayout(leftColumn_);
  guest->setContentsMargins(0, 0, 0, 0);
  guest->setSpacing(0);
  guestPanel_ = slots_->guestPanel(leftColumn_);
  promoBar_ = slots_->promoBar(leftColumn_);
  if (portrait) {
    // Side by side, the card at the top of its part: the guest's name and points take more of
    // the width than the promotions' square needs.
    for (QWidget* part :
         {static_cast<QWidget*>(guestPanel_.data()), static_cast<QWidget*>(promoBar_.data())}) {
      part->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    guest->addWidget(guestPanel_, kPortraitGuestShare, Qt::AlignTop);
    guest->addWidget(promoBar_, kPortraitPromoShare);
  } else {
    guest->addWidget(guestPanel_);
    guest->addWidget(promoBar_, 1);
    guest->addStretch(0);
  }
  const QColor ground = styleColor("plain_1", "basic_3", "general");
  order_ = new WidgetOrder;
  order_->setServiceActions(serviceActions());
  order_->setGround(ground);
  rightColumn_ = order_.data();
  if (portrait) {
    // The guest's band is as tall as its taller part; the order takes the rest.
    leftColumn_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    rightColumn_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
  }
  for (QWidget* column : {leftColumn_.data(), rightColumn_.data()}) {
    // The flex factors alone share the width, whatever the columns' contents ask for.
    if (!portrait) column->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    main->addWidget(column, column == leftColumn_ ? 0 : 1);
  }
  working_ = new WidgetAppScaffold(QStringLiteral("HomeScreen_ScaffoldKey"), body, ground,
                                   styleColor("plain_1", "plain_1", "general"), true, this);
  working_->setGeometry(rect());
  working_->show();
  stackUnderPages();
}

void ScreenHome::dropWorking() {
  delete payment_.data();
  delete working_.data();
}

void ScreenHome::updateColumns() {
  const auto scale = locate<ServiceDisplayScale>();
  fillBackground(leftColumn_, styleColor("basic_1"));
  guestPanel_->refresh();
  const bool promotions = promoBarWanted();
  promoBar_->setVisible(promotions);
  if (promotions) promoBar_->refresh();
  if (scale->isPortrait()) {
    fitGuestBand(promotions);
    return;
  }
  const bool wide = scale->isWideScreen();
  auto* row = static_cast<QBoxLayout*>(working_->body()->layout());
  row->setStretch(0, wide ? 540 : 384);
  row->setStretch(1, wide ? 484 : 384);
}

// The promotions' square page, with the modern style's padding above and below it, sets the
// least height of the band; the guest card may make it taller.
void ScreenHome::fitGuestBand(bool promotions) {
  promoBar_->setMinimumHeight(promotions ? qRound(WidgetPromoBar::pageSide() + 2 * h(20)) : 0);
}

void ScreenHome::updatePayment(bool paying) {
  if (!paying) {
    delete payment_.data();
    return;
  }
  if (payment_) {
    payment_->rebuild();
    return;
  }
  payment_ = new DialogPayment(this);
  payment_->setGeometry(rect());
  payment_->show();
  stackUnderPages();
}

std::array<QWidget*, 3> ScreenHome::layers() const {
  return {idle_.data(), working_.data(), payment_.data()};
}

// The screen's own layers, made again as contexts come, stay under the pages opened on it.
void ScreenHome::stackUnderPages() {
  const auto bottomUp = layers();
  for (auto layer = bottomUp.rbegin(); layer != bottomUp.rend(); ++layer) {
    if (*layer) (*layer)->lower();
  }
}

void ScreenHome::onDoubleTap() {
  serviceButtonsTimer_.reset();
  setServiceButtonsVisible(!serviceButtonsVisible_);
  if (serviceButtonsVisible_) {
    serviceButtonsTimer_ =
        scheduler().singleShot(kServiceButtonsShown, [this] { setServiceButtonsVisible(false); });
  }
}

WidgetOrder::ServiceActions ScreenHome::serviceActions() {
  return {.developer = [] { runDetached(openDeveloperScreen()); },
          .settings = [this] { runDetached(runSettingsAction(order_.data())); }};
}

void ScreenHome::setServiceButtonsVisible(bool visible) {
  serviceButtonsVisible_ = visible;
  if (order_) order_->configure(visible);
}

Json ScreenHome::onDebugTap() const {
  const auto& context = locate<ServiceAppContext>()->payload();
  const auto& start = App::startPayload();
  Json payload = Json::object();
  payload["terminalId"] = locate<ServiceTerminals>()->terminalId().toStdString();
  payload["config"] = terminalConfigJson();
  payload["context"] = jsonOrNull(context.get());
  payload["startPayloadData"] = jsonOrNull(start ? &*start : nullptr);
  return payload;
}

void ScreenHome::logScreenParams() const {
  const QWidget* shown = window();
  logI(QStringLiteral("ScreenParams isWideScreen[%1] width[%2] height[%3]")
           .arg(locate<ServiceDisplayScale>()->isWideScreen() ? QStringLiteral("true")
                                                              : QStringLiteral("false"),
                realText(shown->width()), realText(shown->height())));
}

// A double tap anywhere on the working layout or the payment overlay, whichever of its parts
// takes the taps. Each widget on the way up sees the event: only the one it was aimed at, the
// one with no child under the point, counts.
bool ScreenHome::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::MouseButtonDblClick || !watched->isWidgetType()) return false;
  auto* target = static_cast<QWidget*>(watched);
  const bool onLayout = (working_ && (target == working_ || working_->isAncestorOf(target))) ||
                        (payment_ && (target == payment_ || payment_->isAncestorOf(target)));
  const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
  // On the next turn: the toggle rebuilds the order panel, which may hold the event's receiver.
  if (onLayout && !target->childAt(at)) {
    QMetaObject::invokeMethod(this, &ScreenHome::onDoubleTap, Qt::QueuedConnection);
  }
  return false;
}

void ScreenHome::resizeEvent(QResizeEvent*) {
  for (QWidget* layer : layers()) {
    if (layer) layer->setGeometry(rect());
  }
}

}  // namespace gs
