#include "app/amqp/amqp_service.h"
#include "app/api/terminals_rest_client.h"
#include "app/configs/config_product.h"
#include "app/services/service_app_context.h"
#include "app/services/service_auth.h"
#include "app/services/service_connection_health.h"
#include "app/services/service_device.h"
#include "app/services/service_payloads.h"
#include "app/services/service_rabbit.h"
#include "app/services/service_reconnect_manager.h"
#include "app/services/service_terminals.h"
#include "fake_backend.h"
#include "recorders.h"
#include "support/events/tools_event_bus.h"
#include "support/storage/tools_storage.h"
#include "support/wrappers/wrapper_package_info.h"
#include "test_env.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>

#include <gtest/gtest.h>

#include <iostream>

namespace gs {
namespace {

using namespace std::chrono_literals;
using test::FakeJson;
using test::FakeResponse;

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
    logs = test::recordLogs();
    auto& registry = Registry::instance();
    registry.registerInstance<Config>(std::make_shared<ConfigProduct>());
    registry.registerLazySingleton<ToolsStorage>();
    registry.registerLazySingleton<ToolsEventBus>();
    registry.registerLazySingleton<WrapperPackageInfo>();
    registry.registerLazySingleton<ServiceDevice>();
    registry.registerLazySingleton<ServiceAuth>();
    registry.registerLazySingleton<ServicePayloads>();
    registry.registerLazySingleton<ServiceTerminals>();
    registry.registerLazySingleton<ServiceConnectionHealth>();
    registry.registerLazySingleton<ServiceReconnectManager>();
    registry.registerLazySingleton<AmqpService>();
    registry.registerLazySingleton<ServiceRabbit>();
    registry.registerLazySingleton<TerminalsRestClient>();
    registerOrderContextServices();
    test::runTask(locate<ToolsStorage>()->init());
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
  void publishContext(const QString& screen) {
    const FakeJson envelope{
        {"method", "create_task"},
        {"data",
         {{"terminal_id", locate<ServiceTerminals>()->terminalId().toStdString()},
          {"component_key", "guest-screen-app"},
          {"method", "gs_update_context"},
          {"payload", {{"terminalId", "pos-terminal-7"}, {"currentIikoScreen", screen.toStdString()}}}}}};
    broker()->amqp("amqp-publish", {"-r", queue(), "-b", QString::fromStdString(envelope.dump())});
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
  static void report(const char* what, const QElapsedTimer& timer) {
    std::cout << "[recovery] " << what << ": " << timer.elapsed() << " ms" << std::endl;
    ::testing::Test::RecordProperty(what, static_cast<int>(timer.elapsed()));
  }

  test::FakeBackend backend;
  std::shared_ptr<test::RecordingLogOutput> logs;
};

TEST_F(BrokerTest, PublishedContextReachesTheScreen) {
  declareQueue();
  connect();
  EXPECT_TRUE(locate<ServiceRabbit>()->isConnected());
  publishContext("OrderEditScreen");
  ASSERT_TRUE(contextShows("OrderEditScreen"));
  EXPECT_EQ(countLines("Применяем app context createdAt[null] currentIikoScreen[OrderEditScreen]"), 1);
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
