/*
 * Keeps one immutable order context behind a shared pointer and answers the screens' questions
 * from it. Image lists are filtered on each call against the URLs that failed, so a new failure
 * takes effect at the next read. The failed list is separate from the context and outlives it.
 */
#include "app/services/service_app_context.h"

#include "app/services/event_app_context_changed.h"
#include "app/tools/tools_mapper_decimal.h"
#include "support/registry/registry.h"

namespace gs {

ServiceAppContext::ServiceAppContext(std::shared_ptr<ToolsEventBus> eventBus)
    : eventBus_(std::move(eventBus)) {}

void ServiceAppContext::setContext(AppContext context) {
  // A new object replaces the old one instead of changing it, so a reader that copied the earlier
  // pointer keeps a consistent context.
  payload_ = std::make_shared<const AppContext>(std::move(context));
  eventBus_->post(EventAppContextChanged{});
}

void ServiceAppContext::clear() { payload_.reset(); }

RoundingRule ServiceAppContext::roundingRule() const {
  return payload_ ? payload_->roundingRule() : RoundingRule::down;
}

QList<Promotion> ServiceAppContext::getPromotions() const {
  QList<Promotion> promotions;
  // An order is optional within a context, so both are checked before the loyalty data is reached.
  if (!payload_ || !payload_->order()) return promotions;
  for (const Promotion& promotion : payload_->order()->loyalty().promotions()) {
    if (!failedImageUrls_.contains(promotion.imageUrl())) promotions.append(promotion);
  }
  return promotions;
}

QStringList ServiceAppContext::getGreetingPromoImages() const {
  QStringList images;
  if (!payload_) return images;
  for (const QString& url : payload_->greetingPromoImages()) {
    if (!failedImageUrls_.contains(url)) images.append(url);
  }
  return images;
}

void ServiceAppContext::addFailedImageUrl(const QString& url) {
  if (!failedImageUrls_.contains(url)) failedImageUrls_.append(url);
}

void registerOrderContextServices() {
  auto& registry = Registry::instance();
  registry.registerLazySingleton<ServiceAppContext>(
      [] { return std::make_shared<ServiceAppContext>(locate<ToolsEventBus>()); });
  registry.registerLazySingleton<ToolsMapperDecimal>(
      [] { return std::make_shared<ToolsMapperDecimal>(); });
}

}  // namespace gs
