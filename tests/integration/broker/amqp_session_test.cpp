#include "app/amqp/amqp_connection.h"
#include "app/amqp/amqp_service.h"
#include "broker_fixture.h"
#include "silent_broker.h"

#include <QTcpServer>

namespace gs {
namespace {

// The connection wrapper on its own against the test broker: which session an answer belongs
// to decides whether the listener ever hears of it.
class AmqpSessionTest : public BrokerTest {
 protected:
  void SetUp() override {
    BrokerTest::SetUp();
    service.setCallbacks([this] { ++connected; }, [this] { ++disconnected; },
                         [this](const AmqpError& error) { errors << error.message(); });
  }
  void TearDown() override {
    test::runTask(service.close());
    service.onDispose();
    BrokerTest::TearDown();
  }
  static AmqpSettings settings(int port) {
    const Broker& b = *broker();
    return AmqpSettings{.host = b.host, .port = port, .vhost = b.vhost, .user = b.user,
                        .password = b.password, .heartbeatSeconds = 5,
                        .connectionName = "guest-screen-app"};
  }
  static int freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();  // closed again when the probe goes
  }
  int brokerConnections() const {
    const auto listed = broker()->ctlOutput({"list_connections", "vhost"});
    return listed ? int(listed->split('\n', Qt::SkipEmptyParts).filter(broker()->vhost).size()) : -1;
  }

  AmqpService service;
  int connected = 0;
  int disconnected = 0;
  QStringList errors;
};

TEST_F(AmqpSessionTest, NothingConnectsOrSetsUpBeforeASessionIsCreated) {
  EXPECT_THROW(test::runTask(service.connect()), StateError);
  EXPECT_THROW(test::runTask(service.declareQueue(service.session(), queue(), {})), StateError);
  EXPECT_EQ(connected + disconnected + errors.size(), 0);
}

// The first session's connection is refused after a second one was created: its error is the
// past, so neither the error nor the disconnect listener hears of it; the second connects.
TEST_F(AmqpSessionTest, AnErrorOfAnOlderSessionIsDropped) {
  service.create(settings(freePort()));
  test::TaskProbe<void> refused(service.connect());
  service.create(settings(broker()->port));
  ASSERT_TRUE(test::runUntil([&] { return refused.done(); }, 10s));
  EXPECT_TRUE(refused.failed());
  EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
  EXPECT_EQ(disconnected, 0);

  test::runTask(service.connect());
  EXPECT_EQ(connected, 1);
  EXPECT_NE(service.channelHash(), "null");
}

// A connection that opens after its session was replaced is closed at once and never reported
// as connected, so it cannot stay on the broker beside its successor.
TEST_F(AmqpSessionTest, AConnectionThatOpensForAReplacedSessionIsClosed) {
  service.create(settings(broker()->port));
  test::TaskProbe<void> late(service.connect());
  service.create(settings(broker()->port));
  ASSERT_TRUE(test::runUntil([&] { return late.done(); }, 10s));
  EXPECT_FALSE(late.failed());
  EXPECT_EQ(connected, 0);
  EXPECT_EQ(service.channelHash(), "null");
  test::runTask(service.connect());
  EXPECT_EQ(connected, 1);
  EXPECT_TRUE(test::runUntil([&] { return brokerConnections() == 1; }, 20s)) << brokerConnections();
}

// Closing while the broker has not answered the handshake cuts the socket: the attempt ends at
// once, nothing is reported as connected, and a broker that answers later finds no client.
TEST_F(AmqpSessionTest, CloseDuringConnectEndsTheAttemptAndReportsNothing) {
  test::SilentBroker slow(broker()->port);
  service.create(settings(slow.port()));
  test::TaskProbe<void> connecting(service.connect());
  ASSERT_TRUE(test::runUntil([&] { return slow.open() == 1; }, 10s));
  test::runTask(service.close());
  ASSERT_TRUE(test::runUntil([&] { return connecting.done(); }, 2s));
  EXPECT_TRUE(test::runUntil([&] { return slow.open() == 0; }, 2s));
  slow.answer();
  test::runUntil([] { return false; }, 1s);
  EXPECT_EQ(connected, 0);
  EXPECT_EQ(disconnected, 0);
  EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
  EXPECT_FALSE(service.hasClient());
  EXPECT_EQ(brokerConnections(), 0);
}

// The broker goes silent while the connection stays up: the link holds through three missed
// heartbeats of 5 s (the client library alone gives up after two) and is lost within the
// fourth. Before that, the broker hears the display's own heartbeats every period.
TEST_F(AmqpSessionTest, ASilentBrokerIsLostAfterThreeMissedHeartbeats) {
  EXPECT_EQ(AmqpConnection::libraryHeartbeatSeconds(5, 3), 8);
  EXPECT_EQ(AmqpConnection::libraryHeartbeatSeconds(5, 2), 5);
  EXPECT_EQ(AmqpConnection::libraryHeartbeatSeconds(5, 1), 3);
  test::SilentBroker relay(broker()->port);
  relay.answer();
  service.create(settings(relay.port()));
  test::runTask(service.connect());
  ASSERT_EQ(connected, 1);
  test::runUntil([] { return false; }, 12s);
  EXPECT_EQ(disconnected, 0) << "lost within two missed heartbeats";
  EXPECT_EQ(brokerConnections(), 1) << "the broker still hears the display";

  relay.mute();
  QElapsedTimer silence;
  silence.start();
  ASSERT_TRUE(test::runUntil([&] { return disconnected > 0; }, 25s));
  // Counted from the broker's last frame, which came up to half a period before the mute; the
  // library alone would have given up 7.5 to 10 s after it.
  EXPECT_GT(silence.elapsed(), 12500);
  EXPECT_LE(silence.elapsed(), 17500);
}

}  // namespace
}  // namespace gs
