#pragma once

#include "app/services/service_display_scale.h"
#include "support/events/tools_event_bus.h"
#include "support/json/json_serializable_model.h"
#include "support/timers/scheduler.h"
#include "views/home/home_slots.h"
#include "views/order/dialog_payment.h"
#include "views/order/widget_order.h"
#include "views/widgets/designed/widget_app_scaffold.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>

namespace gs {

// The only screen the guest sees: the idle slideshow while no order is open, otherwise the
// working layout (guest panel and promotions on the left, the order on the right; on a
// portrait screen the two side by side in a band above the order) with the payment overlay
// over both while the order is being paid.
class ScreenHome : public QWidget {
 public:
  explicit ScreenHome(std::unique_ptr<HomeSlots> parts = std::make_unique<HomeSlots>(),
                      QWidget* parent = nullptr);
  ~ScreenHome() override;

  // Reads the context again and shows what it calls for.
  void rebuild();
  // Shows the service buttons for five seconds, or hides them at once when shown.
  void onDoubleTap();
  // The developer payload: terminal id, terminal configuration, context and start payload.
  Json onDebugTap() const;
  // The start-up connection check: token, connect, subscribe. A failed token or connect step
  // opens the retry alert, whose repeat runs the whole check again; nothing fails out of it.
  QCoro::Task<> checkConfig();

  bool serviceButtonsVisible() const { return serviceButtonsVisible_; }
  bool showsIdle() const { return idle_ != nullptr; }
  WidgetOrder* order() const { return order_; }
  DialogPayment* payment() const { return payment_; }
  QWidget* leftColumn() const { return leftColumn_; }
  QWidget* rightColumn() const { return rightColumn_; }
  HomeSlot* guestPanel() const { return guestPanel_; }
  HomeSlot* promoBar() const { return promoBar_; }
  HomeSlot* idle() const { return idle_; }

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void afterFirstFrame();
  // A payload handed over while unpaired: the connect dialog gives way to the start-up check.
  void onStartPayloadChanged();
  // A rebuild on the next turn of the event loop, once for every request made before it.
  void rebuildOnNextTurn();
  QCoro::Task<> showRetryAlert(QString message);
  void showIdle();
  void showWorking();
  void restyle();
  // The screen's own views, bottom up; the slideshow and the working layout never coexist.
  std::array<QWidget*, 3> layers() const;
  void stackUnderPages();
  void buildWorking();
  void dropWorking();
  void updateColumns();
  void fitGuestBand(bool promotions);
  void updatePayment(bool paying);
  WidgetOrder::ServiceActions serviceActions();
  void setServiceButtonsVisible(bool visible);
  void logScreenParams() const;

  std::unique_ptr<HomeSlots> slots_;
  bool serviceButtonsVisible_ = false;
  bool rebuildPosted_ = false;
  std::unique_ptr<Timer> serviceButtonsTimer_;
  std::unique_ptr<Timer> firstFrame_;
  ServiceDisplayScale::ListenerId scaleListener_ = 0;
  ScopedSubscription designSubscription_;
  ScopedSubscription contextSubscription_;
  ScopedSubscription payloadSubscription_;

  QPointer<HomeSlot> idle_;
  QPointer<WidgetAppScaffold> working_;
  QPointer<QWidget> leftColumn_;
  QPointer<QWidget> rightColumn_;
  QPointer<HomeSlot> guestPanel_;
  QPointer<HomeSlot> promoBar_;
  QPointer<WidgetOrder> order_;
  QPointer<DialogPayment> payment_;
};

}  // namespace gs
