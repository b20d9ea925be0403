#pragma once

#include "app/models/app_context.h"
#include "support/events/tools_event_bus.h"

#include <QList>
#include <QStringList>

#include <memory>

namespace gs {

// Holds the order context on screen now and tells the screens when it changes.
class ServiceAppContext {
 public:
  explicit ServiceAppContext(std::shared_ptr<ToolsEventBus> eventBus);

  // Stores the context, then posts EventAppContextChanged (every call, even for an equal
  // context); listeners already read the new one.
  void setContext(AppContext context);
  // Forgets the context without an event (the caller navigates away).
  void clear();

  // The current context, or null before the first one and after clear().
  const std::shared_ptr<const AppContext>& payload() const { return payload_; }
  // The current context's rule; down when there is none.
  RoundingRule roundingRule() const;

  // The order's promotions whose image never failed to load.
  QList<Promotion> getPromotions() const;
  // The greeting images that never failed to load.
  QStringList getGreetingPromoImages() const;

  // A URL that failed once stays excluded until the program ends, also across contexts.
  void addFailedImageUrl(const QString& url);
  const QStringList& failedImageUrls() const { return failedImageUrls_; }

 private:
  std::shared_ptr<ToolsEventBus> eventBus_;
  std::shared_ptr<const AppContext> payload_;
  QStringList failedImageUrls_;
};

// The registrations of the order-context services (ServiceAppContext, ToolsMapperDecimal), as
// lazy single instances. Needs ToolsEventBus registered.
void registerOrderContextServices();

}  // namespace gs
