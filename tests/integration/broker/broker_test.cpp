#include "broker_fixture.h"
#include "views/home/screen_home.h"

namespace gs {
namespace {

// The whole road: the home screen's start-up check connects and subscribes, a context published
// by the broker's own command-line tool is shown with its product and total.
TEST_F(BrokerTest, PublishedContextAppearsOnTheHomeScreen) {
  declareQueue();
  ScreenHome screen;
  screen.resize(kScreen);
  screen.show();
  ASSERT_TRUE(test::runUntil([&] { return countLines("задача создана") > 0; }, 90s));
  ASSERT_TRUE(locate<ServiceRabbit>()->isConnected());
  const FakeJson line{{"primary",
                       {{"name", "Стейк рибай"}, {"quantity", 2}, {"price", 1250}, {"cost", 2500}}}};
  publish({{"terminalId", "pos-terminal-7"},
           {"currentIikoScreen", "OrderEditScreen"},
           {"orderOpened", true},
           {"roundingRule", "Down"},
           {"order", {{"id", "order-42"}, {"number", "42"}, {"orderItems", FakeJson::array({line})}}}});
  QStringList texts;
  const bool shown = test::runUntil(
      [&] {
        texts = test::visibleTexts(&screen);
        // The shipped design writes in capitals; the total counts up to the amount due.
        return texts.contains("СТЕЙК РИБАЙ") && texts.contains("2.500 ₽");
      },
      30s);
  EXPECT_TRUE(shown) << texts.join(" | ").toStdString();
  EXPECT_EQ(countLines("Применяем app context createdAt[null] currentIikoScreen[OrderEditScreen] "
                       "orderOpened[true] orderId[order-42] orderNumber[42]"),
            1);
}

TEST_F(BrokerTest, ClosedConnectionsMakeOneFullReconnectAndTheNextContextArrives) {
  declareQueue();
  connect();
  test::runTask(locate<ServiceTerminals>()->sendSubscribe({.isShowDefaultErrors = false}));
  QElapsedTimer recovery;
  recovery.start();
  ASSERT_TRUE(broker()->ctl({"close_all_connections", "-p", broker()->vhost, "gs fault injection"}));
  ASSERT_TRUE(test::runUntil([&] { return countLines("полный реконнект успешен") == 1; }, 90s));
  report("close_all_connections -> listening again", recovery);
  EXPECT_EQ(countLines("старт полного реконнекта"), 1);
  EXPECT_EQ(countLines("ServiceReconnectManager[rabbit_consumer_error]: запрос полного реконнекта"), 1);
  publishContext("OrderPayScreen");
  ASSERT_TRUE(contextShows("OrderPayScreen"));
  report("close_all_connections -> next context shown", recovery);
  test::runUntil([] { return false; }, 3s);
  EXPECT_EQ(countLines("старт полного реконнекта"), 1);
}

// The broker is away for 40 s: the failed runs back off (2, 4, 8, 16 s ...) and the first run
// after the broker is back restores the link without help.
TEST_F(BrokerTest, StoppedBrokerIsRetriedWithGrowingDelaysAndTheDisplayRecovers) {
  declareQueue();
  connect();
  test::runTask(locate<ServiceTerminals>()->sendSubscribe({.isShowDefaultErrors = false}));
  ASSERT_TRUE(broker()->ctl({"stop_app"}));
  test::runUntil([] { return false; }, kBrokerAway);
  ASSERT_TRUE(broker()->ctl({"start_app"}));
  QElapsedTimer recovery;
  recovery.start();
  const QList<int> delaysWhileAway = retryDelays();
  ASSERT_GE(delaysWhileAway.size(), 3) << logs->lines().join('\n').toStdString();
  for (int i = 0; i < delaysWhileAway.size(); ++i) {
    EXPECT_EQ(delaysWhileAway[i], 2 << i) << "retry " << i + 1;
  }
  ASSERT_TRUE(test::runUntil([&] { return countLines("полный реконнект успешен") == 1; }, 120s));
  report("broker back -> listening again", recovery);
  const QList<int> delays = retryDelays();
  std::cout << "[recovery] retry delays (s):";
  for (int delay : delays) std::cout << ' ' << delay;
  std::cout << std::endl;
  EXPECT_EQ(countLines("старт полного реконнекта"), delays.size() + 1);
  publishContext("OrderPayScreen");
  ASSERT_TRUE(contextShows("OrderPayScreen"));
  report("broker back -> next context shown", recovery);
}

TEST_F(BrokerTest, MissingQueueIsRetriedUntilItExists) {
  test::TaskProbe<ConnectResponse> connecting(locate<ServiceTerminals>()->sendConnect({.isShowDefaultErrors = false}));
  ASSERT_TRUE(test::runUntil([&] { return connecting.done(); }, 90s));
  EXPECT_TRUE(connecting.failed());
  EXPECT_EQ(countLines("ServiceReconnectManager[rabbit_queue_setup_error]: запрос полного реконнекта"), 1);
  QElapsedTimer recovery;
  recovery.start();
  declareQueue();
  ASSERT_TRUE(test::runUntil([&] { return countLines("полный реконнект успешен") == 1; }, 120s));
  report("queue created -> listening", recovery);
  publishContext("OrderEditScreen");
  ASSERT_TRUE(contextShows("OrderEditScreen"));
  report("queue created -> context shown", recovery);
}

}  // namespace
}  // namespace gs
