#include "views/home/home_slots.h"

#include "app/services/service_app_context.h"
#include "support/registry/registry.h"

namespace gs {

namespace {

class Placeholder : public HomeSlot {
 public:
  Placeholder(const QString& name, QWidget* parent) : HomeSlot(parent) { setObjectName(name); }
};

class GuestPlaceholder : public HomeSlot {
 public:
  using HomeSlot::HomeSlot;
  void refresh() override {
    const auto& payload = locate<ServiceAppContext>()->payload();
    const bool client = payload && payload->order() && payload->order()->client();
    setObjectName(client ? QStringLiteral("WidgetClient") : QStringLiteral("WidgetAnonym"));
  }
};

}  // namespace

HomeSlot* HomeSlots::idle(QWidget* parent) {
  return new Placeholder(QStringLiteral("WidgetIdle"), parent);
}

HomeSlot* HomeSlots::guestPanel(QWidget* parent) { return new GuestPlaceholder(parent); }

HomeSlot* HomeSlots::promoBar(QWidget* parent) {
  return new Placeholder(QStringLiteral("WidgetPromoBar"), parent);
}

}  // namespace gs
