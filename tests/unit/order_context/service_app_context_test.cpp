/*
 * Checks how the service that holds the current order context stores it, announces it and filters
 * promotions by failed image addresses. The tests feed it decoded JSON through setContext and read
 * it back through the getters. A listener on the shared bus records the payload the service
 * returns at the moment of each event, so one vector shows both how often it notified and whether
 * the new context was already in place.
 */
#include "app/services/service_app_context.h"
#include "app/services/event_app_context_changed.h"
#include "app/tools/tools_mapper_decimal.h"
#include "support/registry/registry.h"

#include "context_test_support.h"

#include <gtest/gtest.h>

namespace gs {
namespace {

using test::decodeContext;

class ServiceAppContextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The service has to publish on the bus the tests subscribe to, so that bus is registered
    // before the service is resolved.
    Registry::instance().registerInstance<ToolsEventBus>(bus);
    registerOrderContextServices();
    service = locate<ServiceAppContext>();
  }

  // Every event with the payload the listener saw at that moment.
  std::vector<std::shared_ptr<const AppContext>> seenPayloads;
  // The callback captures the fixture, so the subscription must not outlive it; tests hold it in a
  // local.
  ScopedSubscription listenToChanges() {
    return ScopedSubscription(bus->subscribe<EventAppContextChanged>(
        [this](const EventAppContextChanged&) { seenPayloads.push_back(service->payload()); }));
  }

  std::shared_ptr<ToolsEventBus> bus = std::make_shared<ToolsEventBus>();
  std::shared_ptr<ServiceAppContext> service;
};

TEST_F(ServiceAppContextTest, SetContextStoresThenNotifiesEveryTime) {
  const auto subscription = listenToChanges();
  const AppContext context = decodeContext(R"({"terminalId":"T1"})");
  service->setContext(context);
  service->setContext(context);
  ASSERT_EQ(seenPayloads.size(), 2u) << "equal contexts still notify";
  EXPECT_EQ(seenPayloads[0]->terminalId(), "T1") << "listeners read the new payload";
  // This compares pointers, not contents: equal contexts still produce two separate objects.
  EXPECT_NE(seenPayloads[0], seenPayloads[1]) << "each call replaces the payload";
}

TEST_F(ServiceAppContextTest, ClearForgetsTheContextSilentlyAndKeepsFailedUrls) {
  service->setContext(decodeContext(R"({"roundingRule":"Up"})"));
  service->addFailedImageUrl("https://cdn/a.png");
  // Subscribing after setContext leaves the vector empty, so an entry could only come from clear.
  const auto subscription = listenToChanges();
  service->clear();
  EXPECT_TRUE(seenPayloads.empty());
  EXPECT_EQ(service->payload(), nullptr);
  EXPECT_EQ(service->roundingRule(), RoundingRule::down) << "no context rounds down";
  EXPECT_EQ(service->failedImageUrls(), QStringList{"https://cdn/a.png"});
  EXPECT_TRUE(service->getPromotions().isEmpty());
  EXPECT_TRUE(service->getGreetingPromoImages().isEmpty());
}

TEST_F(ServiceAppContextTest, FailedImagesStayExcludedInLaterContexts) {
  const std::string json = R"({"greetingPromoImages":["s1.jpg","s2.jpg","s3.jpg"],
      "order":{"loyalty":{"promotions":[{"name":"A","imageUrl":"p1.jpg"},
                                        {"name":"B","imageUrl":"p2.jpg"},
                                        {"name":"C","imageUrl":"p1.jpg"}]}}})";
  service->setContext(decodeContext(json));
  // Promotions A and C share p1.jpg, so this one address excludes both; reporting it again below
  // adds no second entry.
  service->addFailedImageUrl("p1.jpg");
  service->addFailedImageUrl("s2.jpg");
  service->addFailedImageUrl("p1.jpg");
  EXPECT_EQ(service->failedImageUrls(), (QStringList{"p1.jpg", "s2.jpg"}));

  // A freshly decoded context brings the same images back, yet the failed list still applies: of
  // three promotions only B remains, and s2.jpg drops out of the greeting images.
  service->setContext(decodeContext(json));
  const QList<Promotion> promotions = service->getPromotions();
  ASSERT_EQ(promotions.size(), 1);
  EXPECT_EQ(promotions[0].name(), "B");
  EXPECT_EQ(service->getGreetingPromoImages(), (QStringList{"s1.jpg", "s3.jpg"}));
  // The filtering happens in the getters, so the stored context still lists three images.
  EXPECT_EQ(service->payload()->greetingPromoImages().size(), 3) << "the payload is untouched";
}

TEST_F(ServiceAppContextTest, RegistrationsAreLazySingleInstances) {
  EXPECT_EQ(locate<ServiceAppContext>(), service);
  EXPECT_EQ(locate<ToolsMapperDecimal>(), locate<ToolsMapperDecimal>());
}

}  // namespace
}  // namespace gs
