#pragma once

#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

namespace gs {

class ToolsEventBus;

// One registration on the bus for one exact event type.
class EventBusSubscriber : public std::enable_shared_from_this<EventBusSubscriber> {
 public:
  EventBusSubscriber(std::type_index type, ToolsEventBus* bus,
                     std::function<void(const void*)> callback)
      : type_(type), bus_(bus), callback_(std::move(callback)) {}

  void unsubscribe();
  std::type_index type() const { return type_; }

 private:
  friend class ToolsEventBus;
  std::type_index type_;
  ToolsEventBus* bus_;
  std::function<void(const void*)> callback_;
  // Cleared on removal, so a delivery already under way skips it.
  bool subscribed_ = true;
};

// Synchronous in-process bus. Delivery matches the exact type the event was posted as.
class ToolsEventBus {
 public:
  template <class Event>
  std::shared_ptr<EventBusSubscriber> subscribe(std::function<void(const Event&)> callback) {
    auto subscriber = std::make_shared<EventBusSubscriber>(
        typeid(Event), this,
        [cb = std::move(callback)](const void* event) { cb(*static_cast<const Event*>(event)); });
    subscribers_.push_back(subscriber);
    return subscriber;
  }

  template <class Event>
  void post(const Event& event) {
    deliver(typeid(Event), &event);
  }

  void unsubscribe(const std::shared_ptr<EventBusSubscriber>& subscriber);
  std::size_t subscriberCount() const { return subscribers_.size(); }

 private:
  void deliver(std::type_index type, const void* event);
  std::vector<std::shared_ptr<EventBusSubscriber>> subscribers_;
};

// Holds a subscription for the life of its owner (a screen or service) and ends it with it.
class ScopedSubscription {
 public:
  ScopedSubscription() = default;
  explicit ScopedSubscription(std::shared_ptr<EventBusSubscriber> subscriber)
      : subscriber_(std::move(subscriber)) {}
  ScopedSubscription(ScopedSubscription&&) = default;
  ScopedSubscription& operator=(ScopedSubscription&& other) noexcept;
  ~ScopedSubscription() { reset(); }
  void reset();

 private:
  std::shared_ptr<EventBusSubscriber> subscriber_;
};

}  // namespace gs
