#pragma once

#include "app/amqp/amqp_types.h"

#include <QByteArray>
#include <QObject>

#include <memory>
#include <thread>

namespace gs {

// The one thread that talks to the broker. It owns the rabbitmq-c connection, runs commands in
// the order they were posted, pumps deliveries and heartbeats between them, and reports only
// through its signals, which reach the UI thread queued. It never touches application state.
class AmqpWorker : public QObject {
  Q_OBJECT

 public:
  // How long the destructor waits for the thread before leaving it to end on its own.
  static constexpr milliseconds kStopLimit{1000};

  AmqpWorker();
  ~AmqpWorker() override;  // stop(kStopLimit)

  // Each command answers once through replied(request, ...).
  void connect(quint64 request, quint64 session, AmqpSettings settings);
  // Declare and consume act on the connection of `session` only; any other answers an error.
  void declareQueue(quint64 request, quint64 session, QString queue, AmqpQueueFlags flags);
  void consume(quint64 request, quint64 session, QString queue, QString consumerTag,
               AmqpConsumeFlags flags);
  // Closes the connection when it belongs to `session` or an earlier one. Attempts to connect
  // for those sessions end at once, and a call blocked on their socket is cut.
  void close(quint64 request, quint64 session);

  // Ends the thread: commands already posted run, the connection closes in order. A socket
  // that blocks the thread is cut halfway through `limit`; a thread still busy after it (inside
  // a TCP connect) is left to end on its own and reports nothing more. True when it ended.
  bool stop(milliseconds limit);

 signals:
  // errorKind is meaningful only with an error text.
  void replied(quint64 request, QString error, int errorKind);
  void delivered(quint64 session, QByteArray body);
  // The consumer's stream ended: without error when the broker cancelled it.
  void consumerEnded(quint64 session, QString error);
  void connectionLost(quint64 session, int errorKind, QString error);

 private:
  // Everything the thread uses, shared with it, so that a thread left running never reaches a
  // destroyed worker.
  class Core;

  std::shared_ptr<Core> core_;
  std::thread thread_;
};

}  // namespace gs
