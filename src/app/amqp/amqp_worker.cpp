/*
 * Runs one thread that takes posted commands in order and, while a connection is live, polls it
 * for deliveries whenever the queue is empty. Commands answer through reply(), deliveries leave
 * from pump(), and a failed connection is torn down in loseConnection(). mutex_ guards the queue
 * and the quit and ended flags, socketMutex_ the descriptor that other threads may cut, and
 * ownerMutex_ the pointer through which signals are emitted. Stopping asks the thread to quit,
 * cuts its socket if it is late, and detaches it as a last resort.
 */
#include "app/amqp/amqp_worker.h"

#include "app/amqp/amqp_connection.h"
#include "support/platform/socket_interrupt.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <limits>
#include <mutex>

namespace gs {

namespace {

// How long one pump waits for a delivery before looking at the command queue again.
constexpr std::chrono::milliseconds kPumpSlice{100};

std::exception_ptr abandonedError() {
  return std::make_exception_ptr(AmqpError(AmqpErrorKind::connectionFailed,
                                           QStringLiteral("connection attempts abandoned")));
}

}  // namespace

// post(), requestQuit(), waitEnded(), abandonUpTo() and release() are called from outside the
// thread. The connection work in run(), connect(), onConnection() and close() belongs to the
// thread itself, which is why connection_ has no lock.
class AmqpWorker::Core {
 public:
  using Command = std::function<void()>;

  explicit Core(AmqpWorker* owner) : owner_(owner) {}

  void post(Command command) {
    {
      std::lock_guard lock(mutex_);
      commands_.push_back(std::move(command));
    }
    // Both the thread waiting for work and a caller in waitEnded() sleep on wake_ with different
    // conditions, so all are woken and each checks its own.
    wake_.notify_all();
  }

  void run();
  void requestQuit() {
    {
      std::lock_guard lock(mutex_);
      quit_ = true;
    }
    wake_.notify_all();
  }
  bool waitEnded(milliseconds limit) {
    std::unique_lock lock(mutex_);
    return wake_.wait_for(lock, limit, [this] { return ended_; });
  }
  // Sessions up to `session` stop connecting; a socket of theirs still in its handshake is cut.
  void abandonUpTo(quint64 session, bool cutEstablished = false);
  // No signal leaves the thread after this returns.
  void release() {
    std::lock_guard lock(ownerMutex_);
    owner_ = nullptr;
  }

  void connect(quint64 request, quint64 session, const AmqpSettings& settings);
  void onConnection(quint64 request, quint64 session,
                    const std::function<void(AmqpConnection&)>& work);
  void close(quint64 request, quint64 session);

 private:
  // The lock is held during the emit, so release() cannot return, and the worker cannot be
  // destroyed, in the middle of a signal. Receivers must be connected queued: a slot run directly
  // here would hold up release().
  template <class Emit>
  void report(Emit emitSignal) {
    std::lock_guard lock(ownerMutex_);
    if (owner_) emitSignal(*owner_);
  }
  // The mark starts at 0 and real sessions at 1, so none is abandoned at first. After close(3),
  // sessions 1 to 3 are abandoned and 4 may connect.
  bool abandoned(quint64 session) const { return session <= abandonedUpTo_.load(); }
  // True means that a command or a quit request cut the wait short; false means that the full
  // limit passed. The command stays in the queue for run().
  bool waitForCommand(milliseconds limit) {
    std::unique_lock lock(mutex_);
    return wake_.wait_for(lock, limit, [this] { return quit_ || !commands_.empty(); });
  }
  void watchSocket(quint64 session, int descriptor);
  void markEstablished();
  void reply(quint64 request, const std::exception_ptr& error = nullptr);
  void pump();
  void loseConnection(AmqpErrorKind kind, const QString& error);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Command> commands_;
  bool quit_ = false;
  bool ended_ = false;
  std::atomic<quint64> abandonedUpTo_{0};

  // The live socket, for cutting a call blocked on it from another thread. Cleared under the
  // lock before the socket closes, so a cut never reaches a reused descriptor.
  std::mutex socketMutex_;
  int socket_ = -1;
  quint64 socketSession_ = 0;
  // True from the moment the socket is reported until markEstablished(), which spans the AMQP
  // handshake.
  bool socketConnecting_ = false;

  std::mutex ownerMutex_;
  AmqpWorker* owner_;
  std::unique_ptr<AmqpConnection> connection_;  // worker thread only
};

void AmqpWorker::Core::run() {
  while (true) {
    Command command;
    {
      std::unique_lock lock(mutex_);
      // With a live connection there is no wait here, since pump() does the waiting. A command
      // posted meanwhile may therefore sit for up to one slice of 100 ms.
      if (!connection_) wake_.wait(lock, [this] { return quit_ || !commands_.empty(); });
      // Commands are looked at before quit_, so those already posted still run and get their
      // answers before the loop ends.
      if (!commands_.empty()) {
        command = std::move(commands_.front());
        commands_.pop_front();
      } else if (quit_) {
        break;
      }
    }
    if (command) {
      command();
    } else if (connection_) {
      pump();
    }
  }
  // The connection closes before ended_ is set, so the time limit in stop() includes the closing
  // handshake.
  if (connection_) connection_->closeOrderly();
  connection_.reset();
  {
    std::lock_guard lock(mutex_);
    ended_ = true;
  }
  wake_.notify_all();
}

void AmqpWorker::Core::abandonUpTo(quint64 session, bool cutEstablished) {
  // The mark only ever rises: with 5 stored, a call for 3 changes nothing. A failed exchange
  // reloads `seen`, and the loop then tests the new value.
  quint64 seen = abandonedUpTo_.load();
  while (seen < session && !abandonedUpTo_.compare_exchange_weak(seen, session)) {
  }
  // The mark is set before the socket is looked at, while watchSocket() stores the socket before
  // it reads the mark. Whichever comes second sees the other, so a socket in its handshake cannot
  // slip between them.
  std::lock_guard lock(socketMutex_);
  // An established socket is spared unless cutEstablished is set, so that an ordinary close can
  // still do its handshake.
  if (socket_ >= 0 && socketSession_ <= session && (socketConnecting_ || cutEstablished)) {
    SocketInterrupt::shutdownBoth(socket_);
  }
}

void AmqpWorker::Core::watchSocket(quint64 session, int descriptor) {
  std::lock_guard lock(socketMutex_);
  socket_ = descriptor;
  socketSession_ = session;
  socketConnecting_ = descriptor >= 0;
  // A close that came while the TCP connect ran found no socket to cut.
  if (descriptor >= 0 && abandoned(session)) SocketInterrupt::shutdownBoth(descriptor);
}

void AmqpWorker::Core::markEstablished() {
  std::lock_guard lock(socketMutex_);
  socketConnecting_ = false;
}

// The exception is flattened into a text and a number, the form in which the signal carries it. A
// failure that is not an AmqpError is sent as `fatal`.
void AmqpWorker::Core::reply(quint64 request, const std::exception_ptr& error) {
  QString text;
  int kind = 0;
  if (error) {
    try {
      std::rethrow_exception(error);
    } catch (const AmqpError& failure) {
      text = failure.message();
      kind = static_cast<int>(failure.kind());
    } catch (const std::exception& failure) {
      text = QString::fromUtf8(failure.what());
      kind = static_cast<int>(AmqpErrorKind::fatal);
    }
  }
  report([&](AmqpWorker& owner) { emit owner.replied(request, text, kind); });
}

void AmqpWorker::Core::pump() {
  try {
    QByteArray body;
    const quint64 session = connection_->session();
    switch (connection_->next(kPumpSlice, body)) {
      case AmqpConnection::Event::delivery:
        report([&](AmqpWorker& owner) { emit owner.delivered(session, body); });
        break;
      case AmqpConnection::Event::consumerCancelled:
        report([&](AmqpWorker& owner) { emit owner.consumerEnded(session, QString()); });
        break;
      case AmqpConnection::Event::none:
        break;
    }
  } catch (const AmqpError& error) {
    loseConnection(error.kind(), error.message());
  }
}

void AmqpWorker::Core::loseConnection(AmqpErrorKind kind, const QString& error) {
  // Both values are read first because the connection is gone by the time the signals are emitted.
  const quint64 session = connection_->session();
  const bool wasConsuming = connection_->isConsuming();
  connection_->closeOrderly();
  connection_.reset();
  report([&](AmqpWorker& owner) {
    // The consumer hears of the end before the connection loss is announced. Both signals go out
    // under one lock, so release() cannot fall between them.
    if (wasConsuming) emit owner.consumerEnded(session, error);
    emit owner.connectionLost(session, static_cast<int>(kind), error);
  });
}

// Any previous connection is closed first and without a loss signal, so at most one is held at a
// time. The same AmqpConnection object is opened again on each attempt.
void AmqpWorker::Core::connect(quint64 request, quint64 session, const AmqpSettings& settings) {
  if (connection_) connection_->closeOrderly();
  connection_.reset();
  auto connection = std::make_unique<AmqpConnection>(
      session, [this, session](int descriptor) { watchSocket(session, descriptor); });
  for (int attempt = 1;; ++attempt) {
    // A close() posted behind this command has already raised the mark, so a connect that has not
    // started yet ends here without opening a socket.
    if (abandoned(session)) {
      reply(request, abandonedError());
      return;
    }
    try {
      connection->open(settings);
      break;
    } catch (const AmqpError&) {
      // A newer command (a close or another connect) ends the attempts early.
      if (attempt >= settings.maxConnectionAttempts || abandoned(session) ||
          waitForCommand(settings.reconnectWait)) {
        reply(request, std::current_exception());
        return;
      }
    }
  }
  markEstablished();
  // A close may have come after open() succeeded but before the socket was marked established.
  // Such a connection may already be cut, so it is never stored.
  if (abandoned(session)) {
    connection->closeOrderly();
    reply(request, abandonedError());
    return;
  }
  connection_ = std::move(connection);
  reply(request);
}

void AmqpWorker::Core::onConnection(quint64 request, quint64 session,
                                    const std::function<void(AmqpConnection&)>& work) {
  // The session must match exactly here, whereas close() also accepts an earlier one. The kind is
  // `other`, so the service does not take this for a lost connection.
  if (!connection_ || connection_->session() != session) {
    reply(request, std::make_exception_ptr(AmqpError(
                       AmqpErrorKind::other,
                       QStringLiteral("no connection of session %1").arg(session))));
    return;
  }
  try {
    work(*connection_);
    reply(request);
  } catch (const AmqpError& error) {
    reply(request, std::current_exception());
    // The caller gets its answer before the loss is announced. A failure that leaves the
    // connection open is only answered, and later commands can still use it.
    if (!connection_->isOpen()) loseConnection(error.kind(), error.message());
  }
}

void AmqpWorker::Core::close(quint64 request, quint64 session) {
  // A newer connection survives: close(2) leaves session 3 alone. The request is answered even
  // when there was nothing to close.
  if (connection_ && connection_->session() <= session) {
    connection_->closeOrderly();
    connection_.reset();
  }
  reply(request);
}

// core_ is declared before thread_ and so is ready when the thread starts. The thread holds its
// own reference, which keeps the Core alive after a detach.
AmqpWorker::AmqpWorker()
    : core_(std::make_shared<Core>(this)), thread_([core = core_] { core->run(); }) {}

AmqpWorker::~AmqpWorker() { stop(kStopLimit); }

bool AmqpWorker::stop(milliseconds limit) {
  // After a join or detach the thread is no longer joinable, so a second call, such as the
  // destructor's after an explicit stop, returns at once.
  if (!thread_.joinable()) return true;
  core_->requestQuit();
  const milliseconds half = limit / 2;
  bool ended = core_->waitEnded(half);
  if (!ended) {
    // With a limit of 1000 ms the thread gets 500 ms to finish by itself; then sockets of all
    // sessions, established ones included, are cut and it gets the other 500 ms.
    core_->abandonUpTo(std::numeric_limits<quint64>::max(), true);
    ended = core_->waitEnded(limit - half);
  }
  // The owner is cleared before a possible detach, so a thread left running cannot emit through a
  // destroyed worker.
  core_->release();
  if (ended) {
    thread_.join();
  } else {
    thread_.detach();
  }
  return ended;
}

void AmqpWorker::connect(quint64 request, quint64 session, AmqpSettings settings) {
  // A raw pointer is enough because the queue is part of the Core. A shared one would let a queued
  // command keep its own Core alive.
  core_->post([core = core_.get(), request, session, settings = std::move(settings)] {
    core->connect(request, session, settings);
  });
}

void AmqpWorker::declareQueue(quint64 request, quint64 session, QString queue,
                              AmqpQueueFlags flags) {
  core_->post([core = core_.get(), request, session, queue = std::move(queue), flags] {
    core->onConnection(request, session, [&](AmqpConnection& connection) {
      connection.declareQueue(queue, flags);
    });
  });
}

void AmqpWorker::consume(quint64 request, quint64 session, QString queue, QString consumerTag,
                         AmqpConsumeFlags flags) {
  core_->post([core = core_.get(), request, session, queue = std::move(queue),
               consumerTag = std::move(consumerTag), flags] {
    core->onConnection(request, session, [&](AmqpConnection& connection) {
      connection.consume(queue, consumerTag, flags);
    });
  });
}

void AmqpWorker::close(quint64 request, quint64 session) {
  // This takes effect at once on the calling thread. The posted close alone would have to wait
  // behind a connect still making its attempts.
  core_->abandonUpTo(session);
  core_->post([core = core_.get(), request, session] { core->close(request, session); });
}

}  // namespace gs
