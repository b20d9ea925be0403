/*
 * Checks how a later start of the program finds the first one and passes its message on. The first
 * instance holds a lock file and listens on a local socket; a later start fails to claim the lock
 * and sends a frame, a four-byte big-endian length followed by the message. The first instance
 * reports the outcome through received or rejected, which the fixture collects in two lists.
 */
#include "support/app/single_instance.h"
#include "support/platform/instance_socket.h"
#include "test_env.h"
#include "virtual_time.h"

#include <QDir>
#include <QLocalSocket>
#include <QtEndian>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace gs {
namespace {

using namespace std::chrono_literals;

// The first instance of a user, listening; later starts run on a thread of their own, since
// handing over waits for the answer of this thread's event loop.
class SingleInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(first.claim());
    ASSERT_TRUE(first.listen()) << first.error().toStdString();
    QObject::connect(&first, &SingleInstance::received, [this](const QByteArray& m) { received << m; });
    QObject::connect(&first, &SingleInstance::rejected, [this](const QString& r) { rejected << r; });
  }
  // Runs `start` beside the event loop until it has returned.
  void runBeside(const std::function<void()>& start) {
    std::atomic<bool> done = false;
    std::thread thread([&] {
      start();
      done = true;
    });
    // Turning the event loop here lets the first instance answer; joining straight away would
    // block the very thread that the start waits for.
    test::runUntil([&] { return done.load(); }, 20s);
    // Needed even if the 20 seconds run out, as destroying a joinable std::thread ends the
    // program.
    thread.join();
  }
  // A start that sends a raw frame: its length field and the bytes that follow.
  void sendRaw(quint32 length, const QByteArray& bytes, bool stayConnected) {
    runBeside([&] {
      // Created on the sending thread, because a QObject belongs to the thread that makes it.
      QLocalSocket socket;
      socket.connectToServer(socketName);
      ASSERT_TRUE(socket.waitForConnected(5000));
      char header[4];
      // The length is sent as given, whatever the size of the bytes, so a test can announce more
      // than it sends.
      qToBigEndian(length, header);
      socket.write(header, 4);
      socket.write(bytes);
      socket.waitForBytesWritten(5000);
      // Waiting for the other side to hang up keeps this side's own closing from being the cause
      // of the rejection.
      if (stayConnected) socket.waitForDisconnected(5000);
    });
  }

  // The order of these members matters: socketName is made from dir, and first from lockFile and
  // socketName.
  QString dir = test::testAppDataDir();
  QString lockFile = QDir(dir).filePath("display.lock");
  QString socketName = instanceSocketName(dir);
  SingleInstance first{lockFile, socketName};
  QList<QByteArray> received;
  QStringList rejected;
};

TEST_F(SingleInstanceTest, ALaterStartFindsTheLockHeldAndHandsItsMessageOver) {
  SingleInstance later(lockFile, socketName);
  EXPECT_FALSE(later.claim());
  // A lock held by another instance is an expected outcome, so it leaves no error text.
  EXPECT_TRUE(later.error().isEmpty());

  // An empty message counts as a message and arrives as an empty entry.
  for (const QByteArray& message : {QByteArray(R"({"connection": {}})"), QByteArray()}) {
    bool handed = false;
    QString error;
    runBeside([&] { handed = SingleInstance::handOver(socketName, message, 5000ms, &error); });
    EXPECT_TRUE(handed) << error.toStdString();
  }
  ASSERT_TRUE(test::runUntil([&] { return received.size() == 2; }));
  EXPECT_EQ(received, (QList<QByteArray>{R"({"connection": {}})", {}}));
  EXPECT_TRUE(rejected.isEmpty());
}

TEST_F(SingleInstanceTest, AMessageOverTheLimitIsRefusedOnBothSides) {
  QString error;
  EXPECT_FALSE(SingleInstance::handOver(socketName, QByteArray(SingleInstance::kMaxMessageBytes + 1, 'x'),
                                        1000ms, &error));
  // Only 16 bytes follow a length that is one over the limit, so the refusal has to come from the
  // length alone.
  sendRaw(SingleInstance::kMaxMessageBytes + 1, QByteArray(16, 'x'), true);
  ASSERT_TRUE(test::runUntil([&] { return !rejected.isEmpty(); }));
  EXPECT_TRUE(rejected.first().contains("over the limit")) << rejected.first().toStdString();
  EXPECT_TRUE(received.isEmpty());
}

// A start that connects and sends half a message is let go after the read limit.
TEST_F(SingleInstanceTest, AStartThatStopsHalfWayIsDroppedAfterTheReadLimit) {
  auto& time = test::VirtualTime::install();
  QLocalSocket socket;
  socket.connectToServer(socketName);
  ASSERT_TRUE(socket.waitForConnected(5000));
  char header[4];
  qToBigEndian(quint32(100), header);
  socket.write(header, 4);
  // These are 6 of the 100 announced bytes.
  socket.write("{\"half");
  socket.flush();
  // The condition stays false, so the loop runs for the full 200 ms and the first instance can
  // take in the half message before the virtual clock jumps.
  test::runUntil([] { return false; }, 200ms);
  EXPECT_TRUE(rejected.isEmpty());
  time.advance(SingleInstance::kReadLimit);
  ASSERT_TRUE(test::runUntil([&] { return !rejected.isEmpty(); }));
  EXPECT_EQ(rejected.first(), "too slow");
  EXPECT_TRUE(received.isEmpty());
}

TEST(SingleInstanceSocket, TheNameIsPerUserAndFitsASocketAddress) {
  const QString dir = test::testAppDataDir();
  EXPECT_NE(instanceSocketName(dir), instanceSocketName(dir + "/other"));
  // 120 more characters make the path itself longer than the 107 bytes allowed for the name.
  const QString deep = dir + "/" + QString(120, 'd');
  EXPECT_LE(instanceSocketName(deep).toUtf8().size(), 107);
  // The two paths differ only in their last character, so a name made by cutting off the end would
  // be the same for both.
  EXPECT_NE(instanceSocketName(deep), instanceSocketName(deep + "e"));
}

}  // namespace
}  // namespace gs
