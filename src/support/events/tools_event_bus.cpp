#include "support/events/tools_event_bus.h"

#include <algorithm>
#include <utility>

namespace gs {

void EventBusSubscriber::unsubscribe() { bus_->unsubscribe(shared_from_this()); }

void ToolsEventBus::unsubscribe(const std::shared_ptr<EventBusSubscriber>& subscriber) {
  subscriber->subscribed_ = false;
  std::erase(subscribers_, subscriber);
}

void ToolsEventBus::deliver(std::type_index type, const void* event) {
  // A subscriber added by a callback waits for the next post; one removed by a callback is not
  // called again, as its owner may be gone.
  const auto snapshot = subscribers_;
  for (const auto& subscriber : snapshot) {
    if (subscriber->subscribed_ && subscriber->type_ == type) subscriber->callback_(event);
  }
}

ScopedSubscription& ScopedSubscription::operator=(ScopedSubscription&& other) noexcept {
  if (this != &other) {
    reset();
    subscriber_ = std::move(other.subscriber_);
  }
  return *this;
}

void ScopedSubscription::reset() {
  if (subscriber_) std::exchange(subscriber_, nullptr)->unsubscribe();
}

}  // namespace gs
