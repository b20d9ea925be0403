/*
 * Drives the app's services, in two tests through the real home screen, against a live broker and
 * breaks the link in different ways. The recovery tests follow one path: bring the link up or try
 * to, cause or remove the fault, wait for the log line of a successful full reconnect, then
 * publish a context to prove that messages really arrive again. Log lines are counted rather than
 * just looked for, because a second, needless reconnect would also end in a working link. The
 * credential test uses the same path to produce traffic and then searches all that was logged,
 * reported or shipped.
 */
#include "app/services/log_sender_output.h"
#include "app/services/service_log_sender.h"
#include "broker_fixture.h"
#include "support/logger/logger_setup.h"
#include "support/settings/settings.h"
#include "views/home/screen_home.h"

#include <QUrl>

namespace gs {
namespace {

// The whole road: the home screen's start-up check connects and subscribes, a context published
// by the broker's own command-line tool is shown with its product and total.
TEST_F(BrokerTest, PublishedContextAppearsOnTheHomeScreen) {
  // The queue has to exist before the screen starts up, since its connect handshake fails without
  // one.
  declareQueue();
  ScreenHome screen;
  screen.resize(kScreen);
  screen.show();
  ASSERT_TRUE(test::runUntil([&] { return countLines("задача создана") > 0; }, 90s));
  ASSERT_TRUE(locate<ServiceRabbit>()->isConnected());
  // Two at 1250 make the cost of 2500, which the screen must show as 2.500 ₽; the unit price alone
  // would not satisfy the check.
  const FakeJson line{{"primary",
                       {{"name", "Стейк рибай"}, {"quantity", 2}, {"price", 1250}, {"cost", 2500}}}};
  publish({{"terminalId", "pos-terminal-7"},
           {"currentIikoScreen", "OrderEditScreen"},
           {"orderOpened", true},
           {"roundingRule", "Down"},
           {"order", {{"id", "order-42"}, {"number", "42"}, {"orderItems", FakeJson::array({line})}}}});
  // Declared outside the lambda so that the failure message can print the texts seen on the last
  // poll.
  QStringList texts;
  const bool shown = test::runUntil(
      [&] {
        texts = test::visibleTexts(&screen);
        // The shipped design writes in capitals; the total counts up to the amount due.
        return texts.contains("СТЕЙК РИБАЙ") && texts.contains("2.500 ₽");
      },
      30s);
  EXPECT_TRUE(shown) << texts.join(" | ").toStdString();
  // Exactly one line: the context must be applied once, not again by a repeated delivery or
  // refresh. createdAt is null because the published context carries none.
  EXPECT_EQ(countLines("Применяем app context createdAt[null] currentIikoScreen[OrderEditScreen] "
                       "orderOpened[true] orderId[order-42] orderNumber[42]"),
            1);
}

// A session started with a payload: a refused token renewed with the client password, the
// connect handshake handing over the broker password and the settings PIN, a failed
// subscription whose text body carries tokens, an order over the broker, and a log push.
// No credential may show in clear in a log line, a crash event or a shipped line.
TEST_F(BrokerTest, NoCredentialReachesALogLineACrashEventOrTheLogService) {
  // The search below is by plain substring, so these values are long enough not to turn up by
  // chance, as a PIN like 1234 could inside an id or a time.
  const QString pin = QStringLiteral("73914628");
  const QString apiKey = QStringLiteral("cfg-key-5b1e9a");
  Settings::instance().loadJson(
      {{"auth_base_url", backend.auth.baseUrl().toStdString()},
       {"terminals_base_url", backend.terminals.baseUrl().toStdString()},
       {"payloads_base_url", backend.payloads.baseUrl().toStdString()},
       {"auth_client_password", test::FakeBackend::kClientPassword.toStdString()},
       {"log_service_url", backend.logs.baseUrl().toStdString()},
       {"log_service_user", test::FakeBackend::kLogUser.toStdString()},
       {"log_service_password", test::FakeBackend::kLogPassword.toStdString()},
       {"config_backend_api_key", apiKey.toStdString()}});
  auto crashes = test::recordCrashes();
  // Both outputs are registered before any traffic: one feeds the lines to be shipped, the other
  // keeps them for the search.
  registerLogger(false, {std::make_shared<LogSenderOutput>(), logs});
  const Broker& b = *broker();
  backend.terminals.route("PUT", kConnectPath, [pin](const test::RecordedRequest&) {
    return FakeResponse::json(connectResponse({{"data", {{"settings_pin", pin.toStdString()}}}}));
  });
  backend.terminals.enqueue(
      "POST", "/api/v1/terminals/pos-terminal-7/components/iiko-plugin/tasks",
      FakeResponse::text(QByteArray::fromStdString(
                             FakeJson{{"detail", "broken"},
                                      {"access_token", backend.accessTokens().back().toStdString()},
                                      {"password", b.password.toStdString()}}
                                 .dump()),
                         500));
  backend.expireTokens();  // the first call is refused; the token is renewed with the password
  declareQueue();
  ScreenHome screen;
  screen.resize(kScreen);
  screen.show();
  ASSERT_TRUE(test::runUntil([&] { return locate<ServiceRabbit>()->isConnected(); }, 90s));
  // Without this wait the crash recorder might still be empty and its part of the search would
  // prove nothing.
  ASSERT_TRUE(test::runUntil([&] { return !crashes->failedRequests.empty(); }, 30s));
  publish({{"terminalId", "pos-terminal-7"},
           {"orderOpened", true},
           {"order", {{"id", "order-42"}, {"number", "42"}, {"orderItems", FakeJson::array()}}}});
  // The order must have arrived before the log push, or its line would not be among the shipped
  // ones checked below.
  ASSERT_TRUE(test::runUntil(
      [] {
        auto context = locate<ServiceAppContext>()->payload();
        return context && context->order() && context->order()->id() == "order-42";
      },
      30s));
  test::runTask(locate<ServiceLogSender>()->sendLogs());

  const QStringList shipped = backend.logs.lines();
  // These checks guard against an empty pass: the connect request and the order did reach the log
  // service, and a token was requested.
  ASSERT_FALSE(shipped.filter("Request => [PUT ").isEmpty());
  ASSERT_FALSE(shipped.filter("orderNumber[42]").isEmpty());
  ASSERT_GE(backend.tokenRequests(), 1);
  // Credentials are also searched in the forms they take on the wire: percent-encoded as in a form
  // body, and user:password in Base64 as in HTTP Basic, where a:b becomes YTpi.
  QStringList secrets{
      test::FakeBackend::kClientPassword,
      QUrl::toPercentEncoding(test::FakeBackend::kClientPassword),
      test::FakeBackend::kLogPassword,
      (test::FakeBackend::kLogUser + ':' + test::FakeBackend::kLogPassword).toUtf8().toBase64(),
      b.password,
      pin,
      apiKey};
  // Includes the expired tokens along with the renewed ones.
  secrets << backend.accessTokens() << backend.refreshTokens();
  const QStringList searched = logs->lines() + crashes->allTexts() + shipped;
  for (const QString& secret : secrets) {
    for (const QString& text : searched) {
      EXPECT_FALSE(text.contains(secret))
          << "found " << secret.toStdString() << " in: " << text.toStdString();
    }
  }
}

TEST_F(BrokerTest, ClosedConnectionsMakeOneFullReconnectAndTheNextContextArrives) {
  declareQueue();
  connect();
  test::runTask(locate<ServiceTerminals>()->sendSubscribe({.isShowDefaultErrors = false}));
  QElapsedTimer recovery;
  recovery.start();
  // -p limits the closing to the test's vhost; the last argument is the reason the broker gives
  // its clients.
  ASSERT_TRUE(broker()->ctl({"close_all_connections", "-p", broker()->vhost, "gs fault injection"}));
  ASSERT_TRUE(test::runUntil([&] { return countLines("полный реконнект успешен") == 1; }, 90s));
  report("close_all_connections -> listening again", recovery);
  EXPECT_EQ(countLines("старт полного реконнекта"), 1);
  // One loss must lead to one request, with the consumer error as its source.
  EXPECT_EQ(countLines("ServiceReconnectManager[rabbit_consumer_error]: запрос полного реконнекта"), 1);
  publishContext("OrderPayScreen");
  ASSERT_TRUE(contextShows("OrderPayScreen"));
  report("close_all_connections -> next context shown", recovery);
  // The condition is never true, so this waits the full 3 s and gives a late second reconnect time
  // to show in the count below.
  test::runUntil([] { return false; }, 3s);
  EXPECT_EQ(countLines("старт полного реконнекта"), 1);
}

// The broker is away for 40 s: the failed runs back off (2, 4, 8, 16 s ...) and the first run
// after the broker is back restores the link without help.
TEST_F(BrokerTest, StoppedBrokerIsRetriedWithGrowingDelaysAndTheDisplayRecovers) {
  declareQueue();
  connect();
  test::runTask(locate<ServiceTerminals>()->sendSubscribe({.isShowDefaultErrors = false}));
  // stop_app stops RabbitMQ but leaves its Erlang node running, which is why start_app can still
  // reach it afterwards.
  ASSERT_TRUE(broker()->ctl({"stop_app"}));
  test::runUntil([] { return false; }, kBrokerAway);
  ASSERT_TRUE(broker()->ctl({"start_app"}));
  QElapsedTimer recovery;
  recovery.start();
  const QList<int> delaysWhileAway = retryDelays();
  ASSERT_GE(delaysWhileAway.size(), 3) << logs->lines().join('\n').toStdString();
  for (int i = 0; i < delaysWhileAway.size(); ++i) {
    // 2 << i doubles from 2: i = 0, 1, 2, 3 expects 2, 4, 8, 16 s.
    EXPECT_EQ(delaysWhileAway[i], 2 << i) << "retry " << i + 1;
  }
  // The broker may come back just after a long delay was scheduled, 32 s if four runs had failed,
  // so the limit is well above that.
  ASSERT_TRUE(test::runUntil([&] { return countLines("полный реконнект успешен") == 1; }, 120s));
  report("broker back -> listening again", recovery);
  const QList<int> delays = retryDelays();
  std::cout << "[recovery] retry delays (s):";
  for (int delay : delays) std::cout << ' ' << delay;
  std::cout << std::endl;
  // The loss starts the first run and each scheduled retry starts one more, while the successful
  // run schedules none: delays of 2, 4, 8 and 16 s mean five starts.
  EXPECT_EQ(countLines("старт полного реконнекта"), delays.size() + 1);
  publishContext("OrderPayScreen");
  ASSERT_TRUE(contextShows("OrderPayScreen"));
  report("broker back -> next context shown", recovery);
}

TEST_F(BrokerTest, MissingQueueIsRetriedUntilItExists) {
  // Uses its own probe instead of the connect helper, because here the failure is the expected
  // result.
  test::TaskProbe<ConnectResponse> connecting(locate<ServiceTerminals>()->sendConnect({.isShowDefaultErrors = false}));
  ASSERT_TRUE(test::runUntil([&] { return connecting.done(); }, 90s));
  EXPECT_TRUE(connecting.failed());
  // The source differs from that of a lost connection: the broker was reached, but setting up the
  // queue failed.
  EXPECT_EQ(countLines("ServiceReconnectManager[rabbit_queue_setup_error]: запрос полного реконнекта"), 1);
  QElapsedTimer recovery;
  recovery.start();
  // Creating the queue is the only help given; the next scheduled retry has to find it by itself.
  declareQueue();
  ASSERT_TRUE(test::runUntil([&] { return countLines("полный реконнект успешен") == 1; }, 120s));
  report("queue created -> listening", recovery);
  publishContext("OrderEditScreen");
  ASSERT_TRUE(contextShows("OrderEditScreen"));
  report("queue created -> context shown", recovery);
}

}  // namespace
}  // namespace gs
