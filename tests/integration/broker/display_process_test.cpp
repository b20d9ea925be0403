// The shipped display as the POS plug-in starts it, paired with the simulated backend on the
// real broker: a second start of the same user, a crashed first one, and a launcher that stops
// reading the display's output.
#include "broker_fixture.h"
#include "child_process.h"
#include "sim_backend.h"
#include "sim_envelope.h"
#include "sim_publisher.h"

#include <QFile>
#include <QProcess>


namespace gs {
namespace {

using Json = nlohmann::ordered_json;

const QString kOtherPosTerminal = QStringLiteral("pos-terminal-8");

Json payloadFor(const QString& posTerminal) {
  Json payload = sim::SimBackend::startPayload();
  payload["connection"]["terminal_id"] = posTerminal.toStdString();
  return payload;
}

// The plug-in's shell splits the payload at its blanks.
QStringList commandLine(const Json& payload) {
  return QString::fromStdString(payload.dump(1)).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
}

Json orderContext(const QString& posTerminal, int number) {
  return {{"terminalId", posTerminal.toStdString()},
          {"currentIikoScreen", "OrderEditScreen"},
          {"orderOpened", true},
          {"order", {{"id", std::to_string(number)}, {"number", std::to_string(number)}, {"orderItems", Json::array()}}}};
}

QString appliedLine(int number) { return QStringLiteral("orderNumber[%1]").arg(number); }

class DisplayProcess : public BrokerTest {
 protected:
  void SetUp() override {
    BrokerTest::SetUp();
    const Broker& b = *broker();
    address = {b.host, b.port, b.vhost, b.user, b.password};
    publisher = std::make_unique<sim::SimPublisher>(address);
    sim = std::make_unique<sim::SimBackend>(
        address,
        [this](const QString& id) {
          displayId = id;
          QString error;
          EXPECT_TRUE(publisher->declare(sim::displayQueue(id), &error)) << error.toStdString();
        },
        [this](const QString&) { ++subscriptions; });
    home = test::testAppDataDir() + "/display-home";
    QDir().mkpath(home);
    QFile settings(home + "/settings.json");
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(QByteArray::fromStdString(sim->displaySettings().dump()));
  }
  void TearDown() override {
    for (auto& display : displays) {
      display->kill();
      display->waitForFinished();
    }
    if (!displayId.isEmpty()) broker()->amqp("amqp-delete-queue", {"-q", displayQueue()});
    BrokerTest::TearDown();
  }

  // One user's session: the same home, data and settings for every display started.
  QProcessEnvironment environment() const {
    auto env = test::isolatedEnvironment(home);
    env.insert("GUEST_SCREEN_SETTINGS", home + "/settings.json");
    return env;
  }
  QProcess& startDisplay(const Json& payload) { return startDisplay(commandLine(payload)); }
  QProcess& startDisplay(const QStringList& arguments) {
    auto& display = *displays.emplace_back(std::make_unique<QProcess>());
    display.setProcessEnvironment(environment());
    display.start(GS_GUEST_SCREEN_BINARY, arguments);
    EXPECT_TRUE(display.waitForStarted());
    return display;
  }
  QString displayQueue() const { return sim::displayQueue(displayId); }
  // The queue's consumers and the messages waiting on it.
  std::pair<int, int> queueState() const {
    const auto listed = broker()->ctlOutput({"list_queues", "-p", broker()->vhost, "name", "consumers", "messages"});
    for (const QString& line : listed.value_or(QString()).split('\n')) {
      const QStringList fields = line.split('\t');
      if (fields.size() == 3 && fields[0] == displayQueue()) return {fields[1].toInt(), fields[2].toInt()};
    }
    return {-1, -1};
  }
  bool consumesAlone() {
    return test::runUntil([&] { return !displayId.isEmpty() && queueState().first == 1; }, 90s);
  }
  void publish(const QString& posTerminal, int number) {
    QString error;
    ASSERT_TRUE(publisher->publish(displayQueue(), sim::contextEnvelope(displayId, orderContext(posTerminal, number)),
                                   &error))
        << error.toStdString();
  }
  // Whether the display's application log (its standard error) came to hold every part.
  bool logShows(QProcess& display, QByteArray& log, const QStringList& parts) {
    return test::runUntil(
        [&] {
          log += display.readAllStandardError();
          const QString text = QString::fromUtf8(log);
          return std::all_of(parts.begin(), parts.end(), [&](const QString& part) { return text.contains(part); });
        },
        30s);
  }
  static QString exitText(QProcess& process) {
    return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
  }

  sim::BrokerAddress address;
  std::unique_ptr<sim::SimPublisher> publisher;
  std::unique_ptr<sim::SimBackend> sim;
  QString home;
  QString displayId;
  int subscriptions = 0;
  std::vector<std::unique_ptr<QProcess>> displays;
};

TEST_F(DisplayProcess, ASecondStartHandsOverAndACrashedDisplayDoesNotBlockTheNext) {
  const Json payload = payloadFor(sim::SimBackend::kPosTerminalId);
  QProcess& first = startDisplay(payload);
  ASSERT_TRUE(consumesAlone());

  QProcess& second = startDisplay(payload);
  ASSERT_TRUE(second.waitForFinished(30000));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  const QString secondOutput = exitText(second);
  EXPECT_EQ(second.exitCode(), 0) << secondOutput.toStdString();
  EXPECT_TRUE(secondOutput.contains("start payload handed over")) << secondOutput.toStdString();
  EXPECT_EQ(first.state(), QProcess::Running);
  EXPECT_EQ(queueState().first, 1);

  QStringList applied;
  for (int number = 101; number <= 105; ++number) {
    publish(sim::SimBackend::kPosTerminalId, number);
    applied << appliedLine(number);
  }
  QByteArray log;
  EXPECT_TRUE(logShows(first, log, applied)) << log.right(4000).toStdString();
  EXPECT_TRUE(QString::fromUtf8(log).contains("Повторный запуск: payload не изменился"));

  // A malformed payload is logged and ignored; the display follows its terminal on.
  QProcess& malformed = startDisplay(QStringList{"{\"connection\":", "broken"});
  ASSERT_TRUE(malformed.waitForFinished(30000));
  EXPECT_EQ(malformed.exitCode(), 0);
  publish(sim::SimBackend::kPosTerminalId, 107);
  EXPECT_TRUE(logShows(first, log, {"Error parse args", appliedLine(107)})) << log.right(4000).toStdString();

  first.kill();  // SIGKILL: the lock file and the socket stay behind
  ASSERT_TRUE(first.waitForFinished());
  QProcess& next = startDisplay(payload);
  ASSERT_TRUE(consumesAlone());
  publish(sim::SimBackend::kPosTerminalId, 106);
  QByteArray nextLog;
  EXPECT_TRUE(logShows(next, nextLog, {appliedLine(106)})) << nextLog.right(4000).toStdString();
  EXPECT_EQ(next.state(), QProcess::Running);
}

TEST_F(DisplayProcess, ASecondStartWithAnotherPayloadSwitchesTheRunningDisplay) {
  QProcess& first = startDisplay(payloadFor(sim::SimBackend::kPosTerminalId));
  ASSERT_TRUE(consumesAlone());
  ASSERT_TRUE(test::runUntil([&] { return subscriptions > 0; }, 30s));
  const int subscribedBefore = subscriptions;

  QProcess& second = startDisplay(payloadFor(kOtherPosTerminal));
  ASSERT_TRUE(second.waitForFinished(30000));
  EXPECT_EQ(second.exitCode(), 0) << exitText(second).toStdString();
  ASSERT_TRUE(test::runUntil([&] { return subscriptions > subscribedBefore; }, 60s));
  ASSERT_TRUE(consumesAlone());

  // The terminal followed until now is not shown any more; the new one is.
  publish(sim::SimBackend::kPosTerminalId, 201);
  publish(kOtherPosTerminal, 202);
  QByteArray log;
  EXPECT_TRUE(logShows(first, log, {appliedLine(202)})) << log.right(4000).toStdString();
  EXPECT_FALSE(QString::fromUtf8(log).contains(appliedLine(201)));
  EXPECT_EQ(first.state(), QProcess::Running);
}

// Unpaired, the display shows its connect dialog; a start with a payload pairs it as a payload
// on its own command line would have.
TEST_F(DisplayProcess, AnUnpairedDisplayIsPairedByASecondStart) {
  QProcess& first = startDisplay(QStringList{});
  QByteArray boot;
  ASSERT_TRUE(test::runUntil([&] {
    boot += first.readAllStandardOutput();
    return boot.contains("App.start COMPLETE");
  }));
  test::runUntil([] { return false; }, 1s);  // the first frame opens the connect dialog
  EXPECT_TRUE(displayId.isEmpty());

  QProcess& second = startDisplay(payloadFor(sim::SimBackend::kPosTerminalId));
  ASSERT_TRUE(second.waitForFinished(30000));
  EXPECT_EQ(second.exitCode(), 0) << exitText(second).toStdString();
  ASSERT_TRUE(consumesAlone());
  ASSERT_TRUE(test::runUntil([&] { return subscriptions > 0; }, 30s));
  publish(sim::SimBackend::kPosTerminalId, 401);
  QByteArray log;
  EXPECT_TRUE(logShows(first, log, {"Повторный запуск: новый payload", appliedLine(401)}))
      << log.right(4000).toStdString();
}

// A launcher that read the display's output and went away (a POS restarted) leaves a pipe
// nobody reads: every later line is a failed write, and the display runs and consumes on.
TEST_F(DisplayProcess, AnOutputPipeWithoutReaderDoesNotEndTheDisplay) {
  auto& display = *displays.emplace_back(std::make_unique<QProcess>());
  display.setProcessChannelMode(QProcess::MergedChannels);
  display.setProcessEnvironment(environment());
  display.start(GS_GUEST_SCREEN_BINARY, commandLine(payloadFor(sim::SimBackend::kPosTerminalId)));
  ASSERT_TRUE(display.waitForStarted());
  ASSERT_TRUE(test::runUntil([&] { return display.bytesAvailable() > 0; }));
  // The reader goes away: every later line meets a pipe with no reading end.
  display.closeReadChannel(QProcess::StandardOutput);

  test::runUntil([] { return false; }, 20s);
  ASSERT_EQ(display.state(), QProcess::Running) << "exit code " << display.exitCode();
  ASSERT_TRUE(consumesAlone());
  for (int number = 301; number <= 303; ++number) publish(sim::SimBackend::kPosTerminalId, number);
  EXPECT_TRUE(test::runUntil([&] { return queueState().second == 0; }, 30s));
  EXPECT_EQ(display.state(), QProcess::Running);
}

}  // namespace
}  // namespace gs
