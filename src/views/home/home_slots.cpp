#include "views/home/home_slots.h"

#include "app/services/service_app_context.h"
#include "support/registry/registry.h"
#include "views/idle/widget_idle.h"
#include "views/promo/widget_promo_bar.h"
#include "views/widgets/guest/widget_anonym.h"
#include "views/widgets/guest/widget_client.h"

#include <QPointer>
#include <QVBoxLayout>

namespace gs {

namespace {

// A slot that shows one view filling it.
class ViewSlot : public HomeSlot {
 public:
  ViewSlot(const QString& name, QWidget* parent) : HomeSlot(parent) {
    setObjectName(name);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
  }

 protected:
  void setView(QWidget* view) {
    delete view_.data();
    view_ = view;
    layout()->addWidget(view);
  }
  QWidget* view() const { return view_; }

 private:
  QPointer<QWidget> view_;
};

class IdleSlot : public ViewSlot {
 public:
  explicit IdleSlot(QWidget* parent) : ViewSlot(QStringLiteral("WidgetIdle"), parent) {
    setView(idle_ = new WidgetIdle);
  }
  void refresh() override { idle_->rebuild(); }

 private:
  WidgetIdle* idle_;
};

// The guest card is drawn from its inputs when it is made; a context that changes none of them
// keeps the card, its picture and its code as they are.
class GuestSlot : public ViewSlot {
 public:
  explicit GuestSlot(QWidget* parent) : ViewSlot(QString(), parent) {}
  void refresh() override {
    GuestCardInputs inputs = guestCardInputs();
    if (view() && inputs == shown_) return;
    const bool client = inputs.isClient();
    setObjectName(client ? QStringLiteral("WidgetClient") : QStringLiteral("WidgetAnonym"));
    setView(client ? static_cast<QWidget*>(new WidgetClient(inputs)) : new WidgetAnonym(inputs));
    shown_ = std::move(inputs);
  }

 private:
  GuestCardInputs shown_;
};

// The bar keeps its carousel position across contexts.
class PromoBarSlot : public ViewSlot {
 public:
  explicit PromoBarSlot(QWidget* parent) : ViewSlot(QStringLiteral("WidgetPromoBar"), parent) {}
  void refresh() override {
    const auto service = locate<ServiceAppContext>();
    const auto& payload = service->payload();
    QList<Recommendation> recommendations;
    if (payload && payload->order()) recommendations = payload->order()->loyalty().recommendations();
    if (auto* bar = dynamic_cast<WidgetPromoBar*>(view())) {
      bar->setInputs(service->getPromotions(), recommendations);
    } else {
      setView(new WidgetPromoBar(service->getPromotions(), recommendations));
    }
  }
};

}  // namespace

HomeSlot* HomeSlots::idle(QWidget* parent) { return new IdleSlot(parent); }

HomeSlot* HomeSlots::guestPanel(QWidget* parent) { return new GuestSlot(parent); }

HomeSlot* HomeSlots::promoBar(QWidget* parent) { return new PromoBarSlot(parent); }

}  // namespace gs
