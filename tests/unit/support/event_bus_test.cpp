/*
 * Checks which handlers get a posted event, in what order, and from when a new or ended
 * subscription counts. The handlers write to a local list or counter that the test reads straight
 * after post(), so delivery has to be finished when post() returns.
 */
#include "support/events/tools_event_bus.h"

#include <QString>

#include <gtest/gtest.h>

namespace gs {
namespace {

struct BaseEvent {
  int value = 0;
};
struct DerivedEvent : BaseEvent {};
struct OtherEvent {};

TEST(ToolsEventBus, DeliversOnlyTheExactTypeInSubscriptionOrder) {
  ToolsEventBus bus;
  std::vector<QString> calls;
  bus.subscribe<BaseEvent>([&](const BaseEvent& e) { calls.push_back("base" + QString::number(e.value)); });
  bus.subscribe<DerivedEvent>([&](const DerivedEvent&) { calls.push_back("derived"); });
  bus.subscribe<BaseEvent>([&](const BaseEvent&) { calls.push_back("base-second"); });

  bus.post(BaseEvent{7});
  // A DerivedEvent converts to BaseEvent in C++, yet neither BaseEvent handler may run: only the
  // exact posted type counts.
  bus.post(DerivedEvent{});
  bus.post(OtherEvent{});  // nobody listens: nothing happens
  EXPECT_EQ(calls, (std::vector<QString>{"base7", "base-second", "derived"}));
}

TEST(ToolsEventBus, ChangesDuringDeliveryApplyFromTheNextPost) {
  ToolsEventBus bus;
  std::vector<QString> calls;
  // Declared ahead of the handler, which captures it by reference and reads it only when called,
  // after the assignment.
  std::shared_ptr<EventBusSubscriber> self;
  self = bus.subscribe<OtherEvent>([&](const OtherEvent&) {
    calls.push_back("self");
    self->unsubscribe();
    bus.subscribe<OtherEvent>([&](const OtherEvent&) { calls.push_back("added"); });
  });
  bus.subscribe<OtherEvent>([&](const OtherEvent&) { calls.push_back("second"); });

  bus.post(OtherEvent{});
  EXPECT_EQ(calls, (std::vector<QString>{"self", "second"}));
  calls.clear();
  // With self gone and added placed behind second, this post gives second, then added.
  bus.post(OtherEvent{});
  EXPECT_EQ(calls, (std::vector<QString>{"second", "added"}));
}

// A screen that closes another one while handling an event: the closed one must not be
// called with the same event.
TEST(ToolsEventBus, ASubscriberRemovedDuringADeliveryIsNotCalledByIt) {
  struct Listener {
    Listener(ToolsEventBus& bus, std::vector<QString>& calls, QString name)
        : subscription(bus.subscribe<OtherEvent>(
              [&calls, name](const OtherEvent&) { calls.push_back(name); })) {}
    ScopedSubscription subscription;
  };
  ToolsEventBus bus;
  std::vector<QString> calls;
  std::unique_ptr<Listener> later;
  // closer has to subscribe first: it then runs before later and destroys it while the same post
  // is still going on.
  ScopedSubscription closer(bus.subscribe<OtherEvent>([&](const OtherEvent&) {
    calls.push_back("closer");
    later.reset();
  }));
  later = std::make_unique<Listener>(bus, calls, "later");

  bus.post(OtherEvent{});
  EXPECT_EQ(calls, (std::vector<QString>{"closer"}));
}

TEST(ToolsEventBus, ScopedSubscriptionEndsWithItsOwner) {
  ToolsEventBus bus;
  int calls = 0;
  {
    ScopedSubscription subscription(bus.subscribe<OtherEvent>([&](const OtherEvent&) { ++calls; }));
    bus.post(OtherEvent{});
  }
  bus.post(OtherEvent{});
  EXPECT_EQ(calls, 1);
  // The entry itself must be gone, not just silent.
  EXPECT_EQ(bus.subscriberCount(), 0u);
}

}  // namespace
}  // namespace gs
