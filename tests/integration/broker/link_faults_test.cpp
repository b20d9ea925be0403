#include "app/services/service_connection_health.h"
#include "broker_fixture.h"
#include "child_process.h"
#include "silent_broker.h"
#include "sim_publisher.h"
#include "virtual_time.h"

#include <QTemporaryDir>

#include <atomic>
#include <thread>

namespace gs {
namespace {

class LinkFaultsTest : public BrokerTest {
 protected:
  void listen() {
    declareQueue();
    listenToDeclaredQueue();
  }
  void listenToDeclaredQueue() {
    connect();
    test::runTask(locate<ServiceTerminals>()->sendSubscribe({.isShowDefaultErrors = false}));
    ASSERT_TRUE(locate<ServiceRabbit>()->isConnected());
  }
  // The display's consumers on the broker, one line each.
  QStringList consumers() const {
    const auto listed = broker()->ctlOutput({"list_consumers", "-p", broker()->vhost, "consumer_tag"});
    return listed ? listed->split('\n', Qt::SkipEmptyParts).filter(queue()) : QStringList{"?"};
  }
  QString summary() const { return locate<ServiceConnectionHealth>()->summaryLine(); }
};

// A start that runs while a stop still waits for its close: the connection it opens is still
// known as started, so the next stop (an unpairing) closes it and leaves no consumer behind.
TEST_F(LinkFaultsTest, AStartDuringAStopIsClosedByTheNextStop) {
  listen();
  auto rabbit = locate<ServiceRabbit>();
  const RabbitMQConfig config = locate<ServiceTerminals>()->connectData()->rabbitMqConfig;
  test::TaskProbe<void> stopping(rabbit->stopListen());
  ASSERT_FALSE(stopping.done());
  test::TaskProbe<void> starting(rabbit->startListen(config));
  ASSERT_TRUE(test::runUntil([&] { return stopping.done() && starting.done(); }, 60s));
  starting.result();
  ASSERT_TRUE(test::runUntil([&] { return consumers().size() == 1; }, 30s));

  test::runTask(rabbit->stopListen(true), 30s);
  EXPECT_TRUE(test::runUntil([&] { return consumers().isEmpty(); }, 30s)) << consumers().join('\n').toStdString();
}

// The display's connection asks the broker to say when it ends a consumer.
TEST_F(LinkFaultsTest, TheConnectionAdvertisesConsumerCancelNotify) {
  listen();
  const auto listed = broker()->ctlOutput({"list_connections", "-p", broker()->vhost, "client_properties"});
  ASSERT_TRUE(listed);
  EXPECT_TRUE(listed->contains(QRegularExpression(R"(consumer_cancel_notify.{0,8}true)"))) << listed->toStdString();
  EXPECT_TRUE(listed->contains(QRegularExpression(R"(connection\.blocked.{0,8}true)"))) << listed->toStdString();
}

// An operator deletes the queue while the display consumes it and declares it again: the broker
// cancels the consumer, the display sees its stream end and one full reconnect restores it.
TEST_F(LinkFaultsTest, DeletedQueueEndsTheConsumerAndOneFullReconnectRestoresIt) {
  listen();
  ASSERT_TRUE(broker()->ctl({"delete_queue", "-p", broker()->vhost, queue()}));
  QElapsedTimer recovery;
  recovery.start();
  declareQueue();
  ASSERT_TRUE(test::runUntil([&] { return countLines("Rabbit consumer завершен queue[" + queue() + "]") == 1; }, 30s))
      << logs->lines().join('\n').toStdString();
  report("delete_queue -> consumer end seen", recovery);
  ASSERT_TRUE(test::runUntil([&] { return countLines("полный реконнект успешен") == 1; }, 90s));
  report("delete_queue -> listening again", recovery);
  EXPECT_EQ(countLines("ServiceReconnectManager[rabbit_consumer_done]: запрос полного реконнекта"), 1);
  publishContext("OrderPayScreen");
  ASSERT_TRUE(contextShows("OrderPayScreen"));
  report("delete_queue -> next context shown", recovery);
  test::runUntil([] { return false; }, 3s);
  EXPECT_EQ(countLines("старт полного реконнекта"), 1);
  EXPECT_EQ(consumers().size(), 1);
  EXPECT_TRUE(summary().contains("rabbitПодключенСейчас[true]"));
}

// The POS side declares the queue before every publish, so a queue deleted under the display is
// declared again within milliseconds. The broker then tries to move the consumer onto the new
// queue, which can leave it attached to nothing and never cancelled: the display must end up
// consuming after every such deletion.
TEST_F(LinkFaultsTest, QueueDeclaredAgainAtOnceNeverLeavesTheDisplayWithoutItsConsumer) {
  const QString name = queue();
  const Broker& b = *broker();
  // The queue as the POS side declares it; from here on only the thread below uses `pos`.
  sim::SimPublisher pos({b.host, b.port, b.vhost, b.user, b.password});
  QString error;
  ASSERT_TRUE(pos.declare(name, &error)) << error.toStdString();
  listenToDeclaredQueue();
  std::atomic<bool> stop{false};
  std::atomic<int> declared{0};
  std::thread declaring([&] {
    QString declareError;
    while (!stop) {
      if (pos.declare(name, &declareError)) ++declared;
      std::this_thread::sleep_for(5ms);
    }
  });
  for (int round = 1; round <= 3 && !HasFailure(); ++round) {
    if (!broker()->ctl({"delete_queue", "-p", broker()->vhost, name})) break;  // ctl reports it
    // The POS publishes into its queue: a context sent before the queue is back would be lost
    // by the broker, not by the display. Two declarations later one began after the deletion.
    const int before = declared;
    ASSERT_TRUE(test::runUntil([&] { return declared >= before + 2; }));
    const QString screen = QStringLiteral("AfterDeletion%1").arg(round);
    publishContext(screen);
    EXPECT_TRUE(contextShows(screen)) << "deletion " << round << ":\n"
                                      << logs->lines().join('\n').toStdString();
  }
  stop = true;
  declaring.join();
  EXPECT_EQ(consumers().size(), 1);
}

// The queue is deleted again while the reconnect that restored the consumer still waits for its
// subscription: the consumer it installed is gone, so one more full reconnect must follow,
// however the first one ends.
TEST_F(LinkFaultsTest, ConsumerLostWhileTheReconnectSubscribesStartsAnotherReconnect) {
  listen();
  FakeResponse slowSubscribe = subscribedTask("task-2");
  slowSubscribe.delay = 20s;
  backend.terminals.enqueue("POST", kSubscribePath, slowSubscribe);
  const auto deleteQueueUntilTheConsumerEnds = [&](int ends) {
    ASSERT_TRUE(broker()->ctl({"delete_queue", "-p", broker()->vhost, queue()}));
    ASSERT_TRUE(
        test::runUntil([&] { return countLines("Rabbit consumer завершен") == ends; }, 30s));
    // Declared again for the reconnect to find.
    declareQueue();
  };
  deleteQueueUntilTheConsumerEnds(1);
  ASSERT_TRUE(
      test::runUntil([&] { return countLines("шаг[guest_screen_subscribe] старт") == 1; }, 60s));
  ASSERT_EQ(countLines("onConsumer Channel"), 2);
  deleteQueueUntilTheConsumerEnds(2);
  ASSERT_EQ(countLines("полный реконнект успешен"), 0) << "the subscription answered too early";

  ASSERT_TRUE(test::runUntil([&] { return countLines("полный реконнект успешен") == 2; }, 90s))
      << logs->lines().join('\n').toStdString();
  publishContext("OrderPayScreen");
  EXPECT_TRUE(contextShows("OrderPayScreen"));
  EXPECT_EQ(consumers().size(), 1);
  EXPECT_TRUE(locate<ServiceRabbit>()->isConnected());
}

// The broker accepts the connection but does not answer until the start has timed out: the
// start stops its connection attempts, and the late answer installs no consumer and marks
// nothing connected.
TEST_F(LinkFaultsTest, AStartThatTimedOutLeavesNoConsumerOnceTheBrokerAnswers) {
  declareQueue();
  test::SilentBroker slow(broker()->port);
  FakeJson answer = connectResponse(FakeJson::object());
  answer["rabbit_mq_config"]["port"] = std::to_string(slow.port());
  const RabbitMQConfig config = ConnectResponse::fromJson(answer).rabbitMqConfig;
  auto& time = test::VirtualTime::install();
  test::TaskProbe<void> start(locate<ServiceRabbit>()->startListen(config));
  ASSERT_TRUE(test::runUntil([&] { return slow.open() == 1; }, 10s));
  time.advance(ServiceRabbit::kStartLimit);
  ASSERT_TRUE(test::runUntil([&] { return start.done(); }, 5s));
  ASSERT_TRUE(start.failed());
  EXPECT_EQ(errorText(start.error()), "Rabbit startListen: таймаут подключения к AMQP");
  ASSERT_TRUE(test::runUntil([&] { return slow.open() == 0; }, 2s)) << "the attempt goes on after the start failed";

  slow.answer();
  // Time for a late login, its settle delay and the queue set-up.
  for (int i = 0; i < 50; ++i) {
    time.advance(100ms);
    test::runUntil([] { return false; }, 100ms);
  }
  EXPECT_EQ(slow.accepted(), 1) << "no further attempt";
  EXPECT_TRUE(consumers().isEmpty()) << consumers().join('\n').toStdString();
  EXPECT_EQ(countLines("onConsumer Channel"), 0);
  EXPECT_FALSE(locate<ServiceRabbit>()->isConnected());
  EXPECT_TRUE(summary().contains("rabbitПодключенСейчас[false] rabbitПодключения[0]")) << summary().toStdString();
}

// The real program, paired on the command line and consuming: whatever the broker does, a
// termination request ends it within 2 s, after the health monitor's last summary.
class ShutdownProcess : public LinkFaultsTest {
 protected:
  void SetUp() override {
    LinkFaultsTest::SetUp();
    backend.terminals.route("PUT", kConnectPath, [this](const test::RecordedRequest& request) {
      // The display's own terminal id is in the path; its queue is declared before the answer.
      const QString displayId = request.path.section('/', 4, 4);
      // Not checked: while the broker is stopped the display's reconnects find no queue anyway.
      run("amqp-declare-queue", {"--url=" + broker()->url(), "-q", displayId + "-guest-screen-app"});
      FakeJson answer = connectResponse(FakeJson::object());
      if (brokerPort) answer["rabbit_mq_config"]["port"] = std::to_string(brokerPort);
      return FakeResponse::json(answer);
    });
  }
  void TearDown() override {
    if (process.state() != QProcess::NotRunning) {
      process.kill();
      process.waitForFinished();
    }
  }
  void start() {
    QFile settings(home.filePath("settings.json"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(QByteArray::fromStdString(backend.settingsJson().dump()));
    settings.close();
    auto env = test::isolatedEnvironment(home.path(), test::usualEndRequest().qpaPlatform);
    env.insert("GUEST_SCREEN_SETTINGS", settings.fileName());
    process.setProcessEnvironment(env);
    process.start(GS_GUEST_SCREEN_BINARY, {QString::fromStdString(test::FakeBackend::samplePayloadData().dump())},
                  test::kReadLines);
    ASSERT_TRUE(process.waitForStarted());
  }
  QString log() {
    errors += QString::fromUtf8(process.readAllStandardError());
    return errors;
  }
  // Short of the broker's own timeouts, which a display that waits for them would take.
  static constexpr qint64 kExitLimitMs = 2000;
  // Asks the process to end and answers how long it took (-1: it did not within 10 s).
  qint64 terminate() {
    QElapsedTimer took;
    took.start();
    if (!test::usualEndRequest().send(process)) return -1;
    if (!process.waitForFinished(10000)) return -1;
    return took.elapsed();
  }

  QTemporaryDir home;
  QProcess process;
  QString errors;
  int brokerPort = 0;
};

TEST_F(ShutdownProcess, StoppedBrokerDoesNotDelayTheExit) {
  start();
  ASSERT_TRUE(test::runUntil([&] { return log().contains("onConsumer Channel"); }, 90s)) << log().toStdString();
  ASSERT_TRUE(broker()->ctl({"stop_app"}));
  ASSERT_TRUE(test::runUntil([&] { return log().contains("Потеря соединения Rabbit"); }, 30s)) << log().toStdString();
  const qint64 took = terminate();
  ASSERT_TRUE(broker()->ctl({"start_app"}));
  std::cout << "[shutdown] broker stopped: exit after " << took << " ms" << std::endl;
  EXPECT_GE(took, 0);
  EXPECT_LT(took, kExitLimitMs);
  EXPECT_EQ(process.exitCode(), 0);
  EXPECT_TRUE(log().contains("Rabbit stopListen запрошен")) << log().toStdString();
  EXPECT_TRUE(log().contains("Сводка состояния подключения")) << log().toStdString();
}

TEST_F(ShutdownProcess, BrokerThatNeverAnswersDoesNotDelayTheExit) {
  test::SilentBroker silent(broker()->port);
  brokerPort = silent.port();
  start();
  ASSERT_TRUE(test::runUntil([&] { return silent.open() == 1; }, 90s)) << log().toStdString();
  test::runUntil([] { return false; }, 500ms);
  const qint64 took = terminate();
  std::cout << "[shutdown] broker silent: exit after " << took << " ms" << std::endl;
  EXPECT_GE(took, 0);
  EXPECT_LT(took, kExitLimitMs);
  EXPECT_EQ(process.exitCode(), 0);
  EXPECT_TRUE(log().contains("Сводка состояния подключения")) << log().toStdString();
}

}  // namespace
}  // namespace gs
