/*
 * Runs a private RabbitMQ node for a test suite and gives each test the home screen's services,
 * wired to that node and to a fake HTTP backend. The start script prints KEY=value lines; they
 * become the shared Broker value, and the tool URL, the rabbitmqctl calls and the faked connect
 * answer are all built from it. A test usually declares the queue, connects, publishes a context
 * with the command-line tools and polls until the app holds it. Reconnects are observed through
 * the recorded log, so the helpers that count lines and read delays depend on the app's exact log
 * texts.
 */
#pragma once

#include "host.h"
#include "app/services/service_app_context.h"
#include "app/services/service_auth.h"
#include "app/services/service_payloads.h"
#include "app/services/service_rabbit.h"
#include "app/services/service_terminals.h"
#include "fake_backend.h"
#include "home_env.h"
#include "recorders.h"
#include "support/platform/paths.h"
#include "test_env.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <iostream>

namespace gs {

using namespace std::chrono_literals;
using test::FakeJson;
using test::FakeResponse;

constexpr QSize kScreen(1024, 768);
// Delays of 2, 4, 8 and 16 s add up to 30 s, so 40 s leaves room for the three or more retries the
// outage test asserts, plus the time the failed runs take.
constexpr std::chrono::seconds kBrokerAway{40};

inline QString scriptPath() { return QDir(test::fixturePath("")).absoluteFilePath("../../scripts/broker"); }

using Outcome = test::HostOutcome;

inline Outcome run(const QString& program, const QStringList& arguments, std::chrono::seconds limit = 60s) {
  return test::runOnHost(program, arguments, limit);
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
    // EXPECT records the failure with the tool's output but lets the test go on; a caller that
    // cannot continue has to check the returned bool.
    EXPECT_EQ(outcome.exitCode, 0) << tool.toStdString() << ": " << outcome.output.toStdString();
    return outcome.exitCode == 0;
  }
  bool ctl(const QStringList& arguments) const { return ctlOutput(arguments).has_value(); }
  // What rabbitmqctl printed, or none when it failed.
  std::optional<QString> ctlOutput(const QStringList& arguments) const {
    // -q drops rabbitmqctl's informational lines, so callers can parse the output directly; -n
    // addresses the private node instead of the default one.
    const Outcome outcome = run("rabbitmqctl", QStringList{"-q", "-n", node} + arguments, 120s);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output.toStdString();
    if (outcome.exitCode != 0) return std::nullopt;
    return outcome.output;
  }
};

// A static inside an inline function is one object for the whole executable, so every test source
// sees the same broker. It stays empty until a start succeeds.
inline std::optional<Broker>& broker() {
  static std::optional<Broker> instance;
  return instance;
}

class BrokerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const Outcome started = run(scriptPath(), {"start"}, 240s);
    // Nothing is stored on this path. With no broker from an earlier suite, the assertion at the
    // top of SetUp then fails each test.
    if (started.exitCode != 0) {
      std::cerr << "scripts/broker start failed:\n" << started.output.toStdString() << std::endl;
      return;
    }
    Broker b;
    for (const QString& line : started.output.split('\n', Qt::SkipEmptyParts)) {
      const QString key = line.section('=', 0, 0);
      // Takes everything after the first '=', so a value may contain the sign itself: KEY=a=b
      // gives the value a=b. Lines with other keys are ignored.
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
    // Any non-empty value keeps the node running after the suite, even 0.
    if (qEnvironmentVariableIsEmpty("GS_BROKER_KEEP")) run(scriptPath(), {"stop"}, 120s);
  }

  void SetUp() override {
    ASSERT_TRUE(broker()) << "the test broker did not start";
    backend.applySettings();
    // The home screen reads the installation's own build configuration and texts.
    Paths::overrideDirectories(test::testDocumentsDir(), test::testAppDataDir(),
                               test::shippedAssetPath({}));
    test::setUpHomeServices(kScreen);
    // Recording starts before the terminals service is initialised, so countLines and retryDelays
    // also cover what that step logs.
    logs = test::recordLogs();
    locate<ServiceTerminals>()->init();
    locate<ServiceAuth>()->setAuthData(AuthData::fromJson(backend.issueToken()));
    locate<ServicePayloads>()->setData(RootPayload::fromJson(test::FakeBackend::sampleRootPayload()));

    // The answer is built anew for each request. Its terminal configuration is empty; a test that
    // needs one sets its own route for the same path.
    backend.terminals.route("PUT", kConnectPath, [](const test::RecordedRequest&) {
      return FakeResponse::json(connectResponse(FakeJson::object()));
    });
    backend.terminals.respond("POST", kSubscribePath, subscribedTask("task-1"));
  }
  // The queue goes after each test, so no message is left for the next one, and the missing-queue
  // test can rely on finding none.
  void TearDown() override { broker()->amqp("amqp-delete-queue", {"-q", queue()}); }

  static inline const QString kConnectPath =
      QStringLiteral("/api/v1/terminals/*/components/guest-screen-app/connect");
  // The terminal and component named here are repeated in subscribedTask, and the terminal in
  // publishContext as well; change them together.
  static inline const QString kSubscribePath =
      QStringLiteral("/api/v1/terminals/pos-terminal-7/components/iiko-plugin/tasks");
  // The POS side's answer to a subscribe task: confirmed at once.
  static FakeResponse subscribedTask(const char* id) {
    return FakeResponse::json({{"id", id},
                               {"terminal_id", "pos-terminal-7"},
                               {"component_key", "iiko-plugin"},
                               {"relative_expiration", 60},
                               {"method", "guest_screen_subscribe"},
                               {"status", 1},
                               {"updated_at", "2026-01-15T12:00:00Z"},
                               {"created_at", "2026-01-15T12:00:00Z"}});
  }
  // The connect answer with the test broker's settings and the terminal configuration `config`.
  static FakeJson connectResponse(const FakeJson& config) {
    const Broker& b = *broker();
    return {{"id", "conn-1"},
            {"number", 1},
            {"rabbit_mq_config",
             {{"user", b.user.toStdString()},
              {"password", b.password.toStdString()},
              {"vhost", b.vhost.toStdString()},
              {"host", b.host.toStdString()},
              {"port", std::to_string(b.port)}}},
            {"config", config},
            {"attributes", FakeJson::array()},
            {"tasks", FakeJson::array()}};
  }
  static QString queue() { return ServiceRabbit::queueName(); }
  // -d makes the queue durable, so it survives stop_app and start_app; the outage test declares it
  // only once.
  void declareQueue() { broker()->amqp("amqp-declare-queue", {"-d", "-q", queue()}); }
  void publish(const FakeJson& context) {
    const FakeJson envelope{{"method", "create_task"},
                            {"data",
                             {{"terminal_id", locate<ServiceTerminals>()->terminalId().toStdString()},
                              {"component_key", "guest-screen-app"},
                              {"method", "gs_update_context"},
                              {"payload", context}}}};
    // With no exchange given, the default exchange routes by queue name. A message for a queue
    // that does not exist is dropped without an error, so the queue has to be declared first.
    broker()->amqp("amqp-publish", {"-r", queue(), "-b", QString::fromStdString(envelope.dump())});
  }
  void publishContext(const QString& screen) {
    publish({{"terminalId", "pos-terminal-7"}, {"currentIikoScreen", screen.toStdString()}});
  }
  bool contextShows(const QString& screen) {
    return test::runUntil(
        [&] {
          auto context = locate<ServiceAppContext>()->payload();
          // The payload may be absent until the first context arrives, hence the null check. This
          // looks at the service's state, not at the drawn screen.
          return context && context->currentIikoScreen() == screen;
        },
        30s);
  }
  // The queue must exist by now: without it the same request fails, as
  // MissingQueueIsRetriedUntilItExists shows.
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
      // A line holding delaySec[4] yields 4. A line with the retry text but no such field yields
      // 0, which would fail the comparison with the expected delays.
      delays << delay.match(line).captured(1).toInt();
    }
    return delays;
  }
  static void report(const char* what, const QElapsedTimer& timer) {
    // The time goes to the console and, as a property of the running test, into the XML report.
    std::cout << "[recovery] " << what << ": " << timer.elapsed() << " ms" << std::endl;
    ::testing::Test::RecordProperty(what, static_cast<int>(timer.elapsed()));
  }

  test::FakeBackend backend;
  std::shared_ptr<test::RecordingLogOutput> logs;
};

}  // namespace gs
