#include "app/services/log_sender_output.h"
#include "app/services/service_app_context.h"
#include "app/services/service_auth.h"
#include "app/services/service_log_sender.h"
#include "app/services/service_payloads.h"
#include "app/services/service_rabbit.h"
#include "app/services/service_terminals.h"
#include "fake_backend.h"
#include "home_env.h"
#include "recorders.h"
#include "support/logger/logger_setup.h"
#include "support/platform/paths.h"
#include "support/settings/settings.h"
#include "test_env.h"
#include "views/home/screen_home.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>

#include <gtest/gtest.h>

#include <iostream>

namespace gs {
namespace {

using namespace std::chrono_literals;
using test::FakeJson;
using test::FakeResponse;

constexpr QSize kScreen(1024, 768);
constexpr std::chrono::seconds kBrokerAway{40};

QString scriptPath() { return QDir(test::fixturePath("")).absoluteFilePath("../../scripts/broker"); }

struct Outcome {
  int exitCode = -1;
  QString output;
};

Outcome run(const QString& program, const QStringList& arguments, std::chrono::seconds limit = 60s) {
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(program, arguments);
  if (!process.waitForFinished(static_cast<int>(std::chrono::milliseconds(limit).count()))) {
    process.kill();
    process.waitForFinished();
  }
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          QString::fromUtf8(process.readAll())};
}

// The private broker node of scripts/broker, started once for this executable.
struct Broker {
  QString node, host, vhost, user, password;
  int port = 0;

  QString url() const {
    return QStringLiteral("amqp://%1:%2@%3:%4/%5").arg(user, password, host).arg(port).arg(vhost);
  }
  bool amqp(const QString& tool, QStringList arguments) const {
    arguments.prepend("--url=" + url());
    const Outcome outcome = run(tool, arguments);
    EXPECT_EQ(outcome.exitCode, 0) << tool.toStdString() << ": " << outcome.output.toStdString();
    return outcome.exitCode == 0;
  }
  bool ctl(const QStringList& arguments) const {
    const Outcome outcome = run("rabbitmqctl", QStringList{"-q", "-n", node} + arguments, 120s);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output.toStdString();
    return outcome.exitCode == 0;
  }
};

std::optional<Broker>& broker() {
  static std::optional<Broker> instance;
  return instance;
}

class BrokerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const Outcome started = run(scriptPath(), {"start"}, 240s);
    if (started.exitCode != 0) {
      std::cerr << "scripts/broker start failed:\n" << started.output.toStdString() << std::endl;
      return;
    }
    Broker b;
    for (const QString& line : started.output.split('\n', Qt::SkipEmptyParts)) {
      const QString key = line.section('=', 0, 0);
      const QString value = line.section('=', 1);
      if (key == "GS_BROKER_NODE") b.node = value;
      if (key == "GS_BROKER_HOST") b.host = value;
      if (key == "GS_BROKER_PORT") b.port = value.toInt();
      if (key == "GS_BROKER_VHOST") b.vhost = value;
      if (key == "GS_BROKER_USER") b.user = value;
      if (key == "GS_BROKER_PASSWORD") b.password = value;
    }
    broker() = b;
  }
  static void TearDownTestSuite() {
    if (qEnvironmentVariableIsEmpty("GS_BROKER_KEEP")) run(scriptPath(), {"stop"}, 120s);
  }

  void SetUp() override {
    ASSERT_TRUE(broker()) << "the test broker did not start";
    backend.applySettings();
    // The home screen reads the installation's own build configuration and texts.
    Paths::overrideDirectories(test::testDocumentsDir(), test::testAppDataDir(),
                               test::fixturePath("../../assets"));
    test::setUpHomeServices(kScreen);
    logs = test::recordLogs();
    locate<ServiceTerminals>()->init();
    locate<ServiceAuth>()->setAuthData(AuthData::fromJson(backend.issueToken()));
    locate<ServicePayloads>()->setData(RootPayload::fromJson(test::FakeBackend::sampleRootPayload()));

    const Broker& b = *broker();
    backend.terminals.route("PUT", "/api/v1/terminals/*/components/guest-screen-app/connect",
                            [b](const test::RecordedRequest&) {
                              return FakeResponse::json(
                                  {{"id", "conn-1"},
                                   {"number", 1},
                                   {"rabbit_mq_config",
                                    {{"user", b.user.toStdString()},
                                     {"password", b.password.toStdString()},
                                     {"vhost", b.vhost.toStdString()},
                                     {"host", b.host.toStdString()},
                                     {"port", std::to_string(b.port)}}},
                                   {"config", FakeJson::object()},
                                   {"attributes", FakeJson::array()},
                                   {"tasks", FakeJson::array()}});
                            });
    backend.terminals.respond("POST", "/api/v1/terminals/pos-terminal-7/components/iiko-plugin/tasks",
                              FakeResponse::json({{"id", "task-1"},
                                                  {"terminal_id", "pos-terminal-7"},
                                                  {"component_key", "iiko-plugin"},
                                                  {"relative_expiration", 60},
                                                  {"method", "guest_screen_subscribe"},
                                                  {"status", 1},
                                                  {"updated_at", "2026-01-15T12:00:00Z"},
                                                  {"created_at", "2026-01-15T12:00:00Z"}}));
  }
  void TearDown() override { broker()->amqp("amqp-delete-queue", {"-q", queue()}); }

  static QString queue() { return ServiceRabbit::queueName(); }
  void declareQueue() { broker()->amqp("amqp-declare-queue", {"-d", "-q", queue()}); }
  void publish(const FakeJson& context) {
    const FakeJson envelope{{"method", "create_task"},
                            {"data",
                             {{"terminal_id", locate<ServiceTerminals>()->terminalId().toStdString()},
                              {"component_key", "guest-screen-app"},
                              {"method", "gs_update_context"},
                              {"payload", context}}}};
    broker()->amqp("amqp-publish", {"-r", queue(), "-b", QString::fromStdString(envelope.dump())});
  }
  void publishContext(const QString& screen) {
    publish({{"terminalId", "pos-terminal-7"}, {"currentIikoScreen", screen.toStdString()}});
  }
  bool contextShows(const QString& screen) {
    return test::runUntil(
        [&] {
          auto context = locate<ServiceAppContext>()->payload();
          return context && context->currentIikoScreen() == screen;
        },
        30s);
  }
  void connect() {
    test::TaskProbe<ConnectResponse> connecting(locate<ServiceTerminals>()->sendConnect({.isShowDefaultErrors = false}));
    ASSERT_TRUE(test::runUntil([&] { return connecting.done(); }, 90s));
    connecting.result();
  }
  int countLines(const QString& part) const { return static_cast<int>(logs->linesContaining(part).size()); }
  // The delays of the retries scheduled so far, in seconds, in the order they were logged.
  QList<int> retryDelays() const {
    static const QRegularExpression delay(QStringLiteral("delaySec\\[(\\d+)\\]"));
    QList<int> delays;
    for (const QString& line : logs->linesContaining("планируем повтор")) {
      delays << delay.match(line).captured(1).toInt();
    }
    return delays;
  }
  static void report(const char* what, const QElapsedTimer& timer) {
    std::cout << "[recovery] " << what << ": " << timer.elapsed() << " ms" << std::endl;
    ::testing::Test::RecordProperty(what, static_cast<int>(timer.elapsed()));
  }

  test::FakeBackend backend;
  std::shared_ptr<test::RecordingLogOutput> logs;
};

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

// A session started with a payload: a refused token renewed with the client password, the
// connect handshake handing over the broker password and the settings PIN, a failed
// subscription whose text body carries tokens, an order over the broker, and a log push.
// No credential may show in clear in a log line, a crash event or a shipped line.
TEST_F(BrokerTest, NoCredentialReachesALogLineACrashEventOrTheLogService) {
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
  registerLogger(false, {std::make_shared<LogSenderOutput>(), logs});
  const Broker& b = *broker();
  backend.terminals.route(
      "PUT", "/api/v1/terminals/*/components/guest-screen-app/connect",
      [b, pin](const test::RecordedRequest&) {
        return FakeResponse::json({{"id", "conn-1"},
                                   {"number", 1},
                                   {"rabbit_mq_config",
                                    {{"user", b.user.toStdString()},
                                     {"password", b.password.toStdString()},
                                     {"vhost", b.vhost.toStdString()},
                                     {"host", b.host.toStdString()},
                                     {"port", std::to_string(b.port)}}},
                                   {"config", {{"data", {{"settings_pin", pin.toStdString()}}}}},
                                   {"attributes", FakeJson::array()},
                                   {"tasks", FakeJson::array()}});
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
  ASSERT_TRUE(test::runUntil([&] { return !crashes->failedRequests.empty(); }, 30s));
  publish({{"terminalId", "pos-terminal-7"},
           {"orderOpened", true},
           {"order", {{"id", "order-42"}, {"number", "42"}, {"orderItems", FakeJson::array()}}}});
  ASSERT_TRUE(test::runUntil(
      [] {
        auto context = locate<ServiceAppContext>()->payload();
        return context && context->order() && context->order()->id() == "order-42";
      },
      30s));
  test::runTask(locate<ServiceLogSender>()->sendLogs());

  const QStringList shipped = backend.logs.lines();
  ASSERT_FALSE(shipped.filter("Request => [PUT ").isEmpty());
  ASSERT_FALSE(shipped.filter("orderNumber[42]").isEmpty());
  ASSERT_GE(backend.tokenRequests(), 1);
  QStringList secrets{
      test::FakeBackend::kClientPassword,
      QUrl::toPercentEncoding(test::FakeBackend::kClientPassword),
      test::FakeBackend::kLogPassword,
      (test::FakeBackend::kLogUser + ':' + test::FakeBackend::kLogPassword).toUtf8().toBase64(),
      b.password,
      pin,
      apiKey};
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
