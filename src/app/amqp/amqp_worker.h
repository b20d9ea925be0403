#pragma once

#include "app/amqp/amqp_types.h"

#include <QByteArray>
#include <QObject>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace gs {

class AmqpConnection;

// The one thread that talks to the broker. It owns the rabbitmq-c connection, runs commands in
// the order they were posted, pumps deliveries and heartbeats between them, and reports only
// through its signals, which reach the UI thread queued. It never touches application state.
class AmqpWorker : public QObject {
  Q_OBJECT

 public:
  AmqpWorker();
  ~AmqpWorker() override;  // closes the connection in order and joins the thread

  // Each command answers once through replied(request, ...).
  void connect(quint64 request, quint64 session, AmqpSettings settings);
  void declareQueue(quint64 request, QString queue, AmqpQueueFlags flags);
  void consume(quint64 request, QString queue, QString consumerTag, AmqpConsumeFlags flags);
  // Closes the connection when it belongs to `session` or an earlier one.
  void close(quint64 request, quint64 session);

 signals:
  // errorKind is meaningful only with an error text.
  void replied(quint64 request, QString error, int errorKind);
  void delivered(quint64 session, QByteArray body);
  // The consumer's stream ended: without error when the broker cancelled it.
  void consumerEnded(quint64 session, QString error);
  void connectionLost(quint64 session, int errorKind, QString error);

 private:
  using Command = std::function<void()>;
  void post(Command command);
  // Runs `work` on the open connection and answers the request with its outcome.
  void postOnConnection(quint64 request, std::function<void(AmqpConnection&)> work);
  void run();
  bool waitForCommand(std::chrono::milliseconds limit);
  void reply(quint64 request, const std::exception_ptr& error = nullptr);
  void pump();
  void loseConnection(AmqpErrorKind kind, const QString& error);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Command> commands_;
  bool quit_ = false;
  std::unique_ptr<AmqpConnection> connection_;  // worker thread only
  std::thread thread_;
};

}  // namespace gs
