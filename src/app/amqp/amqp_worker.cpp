#include "app/amqp/amqp_worker.h"

#include "app/amqp/amqp_connection.h"

namespace gs {

namespace {

// How long one pump waits for a delivery before looking at the command queue again.
constexpr std::chrono::milliseconds kPumpSlice{100};

}  // namespace

AmqpWorker::AmqpWorker() : thread_([this] { run(); }) {}

AmqpWorker::~AmqpWorker() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void AmqpWorker::post(Command command) {
  {
    std::lock_guard lock(mutex_);
    commands_.push_back(std::move(command));
  }
  wake_.notify_all();
}

bool AmqpWorker::waitForCommand(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  return wake_.wait_for(lock, limit, [this] { return quit_ || !commands_.empty(); });
}

void AmqpWorker::run() {
  while (true) {
    Command command;
    {
      std::unique_lock lock(mutex_);
      if (!connection_) wake_.wait(lock, [this] { return quit_ || !commands_.empty(); });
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
  if (connection_) connection_->closeOrderly();
  connection_.reset();
}

void AmqpWorker::reply(quint64 request, const std::exception_ptr& error) {
  if (!error) {
    emit replied(request, QString(), 0);
    return;
  }
  try {
    std::rethrow_exception(error);
  } catch (const AmqpError& failure) {
    emit replied(request, failure.message(), static_cast<int>(failure.kind()));
  } catch (const std::exception& failure) {
    emit replied(request, QString::fromUtf8(failure.what()), static_cast<int>(AmqpErrorKind::fatal));
  }
}

void AmqpWorker::pump() {
  try {
    QByteArray body;
    switch (connection_->next(kPumpSlice, body)) {
      case AmqpConnection::Event::delivery:
        emit delivered(connection_->session(), body);
        break;
      case AmqpConnection::Event::consumerCancelled:
        emit consumerEnded(connection_->session(), QString());
        break;
      case AmqpConnection::Event::none:
        break;
    }
  } catch (const AmqpError& error) {
    loseConnection(error.kind(), error.message());
  }
}

void AmqpWorker::loseConnection(AmqpErrorKind kind, const QString& error) {
  const quint64 session = connection_->session();
  const bool wasConsuming = connection_->isConsuming();
  connection_->closeOrderly();
  connection_.reset();
  if (wasConsuming) emit consumerEnded(session, error);
  emit connectionLost(session, static_cast<int>(kind), error);
}

void AmqpWorker::connect(quint64 request, quint64 session, AmqpSettings settings) {
  post([this, request, session, settings] {
    if (connection_) connection_->closeOrderly();
    auto connection = std::make_unique<AmqpConnection>(session);
    for (int attempt = 1;; ++attempt) {
      try {
        connection->open(settings);
        break;
      } catch (const AmqpError&) {
        // A newer command (a close or another connect) ends the attempts early.
        if (attempt >= settings.maxConnectionAttempts || waitForCommand(settings.reconnectWait)) {
          connection_.reset();
          reply(request, std::current_exception());
          return;
        }
      }
    }
    connection_ = std::move(connection);
    reply(request);
  });
}

void AmqpWorker::postOnConnection(quint64 request, std::function<void(AmqpConnection&)> work) {
  post([this, request, work = std::move(work)] {
    if (!connection_) {
      reply(request, std::make_exception_ptr(
                         AmqpError(AmqpErrorKind::connectionError, QStringLiteral("not connected"))));
      return;
    }
    try {
      work(*connection_);
      reply(request);
    } catch (const AmqpError& error) {
      reply(request, std::current_exception());
      if (!connection_->isOpen()) loseConnection(error.kind(), error.message());
    }
  });
}

void AmqpWorker::declareQueue(quint64 request, QString queue, AmqpQueueFlags flags) {
  postOnConnection(request, [queue, flags](AmqpConnection& connection) {
    connection.declareQueue(queue, flags);
  });
}

void AmqpWorker::consume(quint64 request, QString queue, QString consumerTag,
                         AmqpConsumeFlags flags) {
  postOnConnection(request, [queue, consumerTag, flags](AmqpConnection& connection) {
    connection.consume(queue, consumerTag, flags);
  });
}

void AmqpWorker::close(quint64 request, quint64 session) {
  post([this, request, session] {
    if (connection_ && connection_->session() <= session) {
      connection_->closeOrderly();
      connection_.reset();
    }
    reply(request);
  });
}

}  // namespace gs
