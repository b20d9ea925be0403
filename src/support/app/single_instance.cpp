/*
 * Lets one process own a lock file and a local socket, and lets a later process pass it a message
 * over that socket. claim() must have returned true before listen() is called, because listen()
 * removes whatever socket already has the name. Each accepted connection gets a MessageReader,
 * which gathers the frame and ends in received() or rejected(). handOver() is the other end: it
 * connects, sends the frame and blocks until the confirming byte arrives or the time is up.
 */
#include "support/app/single_instance.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QtEndian>

#include <chrono>
#include <thread>

namespace gs {

namespace {

// A message travels as its length (4 bytes, big-endian) and its bytes; the answer is one byte.
constexpr qsizetype kHeaderBytes = 4;
constexpr char kTaken = 'A';

// A message of 5 bytes becomes 00 00 00 05 and the 5 bytes, 9 in all. handOver() checks the size
// first, so the cast to 32 bits loses nothing.
QByteArray framed(const QByteArray& message) {
  QByteArray frame(kHeaderBytes, '\0');
  qToBigEndian(static_cast<quint32>(message.size()), frame.data());
  return frame + message;
}

// Collects one framed message from a connected start; settles once, then the socket goes.
class MessageReader : public QObject {
 public:
  // The reader is a child of its socket, so the deleteLater() in settle() removes both, and the
  // timer with them.
  MessageReader(QLocalSocket* socket, SingleInstance* owner) : QObject(socket), socket_(socket), owner_(owner) {
    connect(socket, &QLocalSocket::readyRead, this, &MessageReader::read);
    connect(socket, &QLocalSocket::disconnected, this, [this] { settle(QStringLiteral("connection closed early")); });
    deadline_ = scheduler().singleShot(SingleInstance::kReadLimit, [this] { settle(QStringLiteral("too slow")); });
  }

 private:
  void read() {
    // One readyRead may bring only part of a frame, so bytes add up here and the size checks below
    // return to wait for more.
    buffer_ += socket_->readAll();
    if (buffer_.size() < kHeaderBytes) return;
    const quint32 length = qFromBigEndian<quint32>(buffer_.constData());
    // Checked as soon as the header is in, before the body is waited for. A length of 65536
    // passes, 65537 is refused.
    if (length > SingleInstance::kMaxMessageBytes) {
      settle(QStringLiteral("message of %1 bytes, over the limit of %2").arg(length).arg(SingleInstance::kMaxMessageBytes));
      return;
    }
    if (buffer_.size() < kHeaderBytes + qsizetype(length)) return;
    const QByteArray message = buffer_.mid(kHeaderBytes, length);
    // The answer goes out before received() is emitted, so the waiting start is not held up by
    // what the receivers do.
    socket_->write(&kTaken, 1);
    socket_->flush();
    settle({});
    emit owner_->received(message);
  }
  // An empty reason: the message was taken.
  void settle(const QString& reason) {
    if (settled_) return;
    // Set before disconnectFromServer(), which can emit disconnected and so call settle() again;
    // that second call must not report a taken message as rejected.
    settled_ = true;
    deadline_.reset();
    if (!reason.isEmpty()) emit owner_->rejected(reason);
    socket_->disconnectFromServer();
    socket_->deleteLater();
  }

  QLocalSocket* socket_;
  SingleInstance* owner_;
  QByteArray buffer_;
  std::unique_ptr<Timer> deadline_;
  bool settled_ = false;
};

}  // namespace

SingleInstance::SingleInstance(const QString& lockFile, QString socketName)
    : lock_(lockFile), socketName_(std::move(socketName)) {
  // Age alone never makes the lock stale: a display runs for months. A lock whose process has
  // ended is still taken over.
  lock_.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::claim() {
  // QLockFile does not create missing folders.
  QDir().mkpath(QFileInfo(lock_.fileName()).absolutePath());
  // A timeout of 0 gives the answer at once. If another process holds the lock, error_ stays as it
  // was; only other failures fill it.
  if (lock_.tryLock(0)) return true;
  if (lock_.error() != QLockFile::LockFailedError) {
    error_ = QStringLiteral("the lock file %1 cannot be made").arg(lock_.fileName());
  }
  return false;
}

bool SingleInstance::listen() {
  server_ = std::make_unique<QLocalServer>();
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  // With the lock held, a socket left behind belongs to a process that has ended.
  QLocalServer::removeServer(socketName_);
  if (!server_->listen(socketName_)) {
    error_ = server_->errorString();
    server_.reset();
    return false;
  }
  connect(server_.get(), &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* socket = server_->nextPendingConnection()) accept(socket);
  });
  return true;
}

void SingleInstance::accept(QLocalSocket* socket) { new MessageReader(socket, this); }

bool SingleInstance::handOver(const QString& socketName, const QByteArray& message, milliseconds limit,
                              QString* error) {
  using Steady = std::chrono::steady_clock;
  const auto deadline = Steady::now() + limit;
  // Never below 1 ms: a negative timeout would make the waitFor calls wait without end.
  const auto left = [&] {
    const auto rest = std::chrono::duration_cast<milliseconds>(deadline - Steady::now()).count();
    return static_cast<int>(std::max<long long>(rest, 1));
  };
  if (message.size() > kMaxMessageBytes) {
    *error = QStringLiteral("message over %1 bytes").arg(kMaxMessageBytes);
    return false;
  }
  QLocalSocket socket;
  socket.connectToServer(socketName);
  // A missing server makes the attempt fail at once, hence the pause between attempts. The
  // deadline is looked at only after a failed one.
  while (!socket.waitForConnected(left())) {
    if (Steady::now() >= deadline) {
      *error = socket.errorString();
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    socket.connectToServer(socketName);
  }
  socket.write(framed(message));
  // The wait also returns false when there was nothing left to write, so only bytes still pending
  // count as a failure.
  if (!socket.waitForBytesWritten(left()) && socket.bytesToWrite() > 0) {
    *error = socket.errorString();
    return false;
  }
  // The answer may have come in during an earlier wait; waiting for it again would then run into
  // the deadline.
  while (socket.bytesAvailable() < 1) {
    if (!socket.waitForReadyRead(left())) {
      *error = QStringLiteral("no answer: ") + socket.errorString();
      return false;
    }
  }
  if (socket.read(1) != QByteArray(1, kTaken)) {
    *error = QStringLiteral("unexpected answer");
    return false;
  }
  return true;
}

}  // namespace gs
