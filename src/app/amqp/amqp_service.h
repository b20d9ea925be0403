#pragma once

#include "app/amqp/amqp_types.h"
#include "app/amqp/completion.h"
#include "support/registry/registry.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QObject>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace gs {

class AmqpWorker;

// The deliveries and the end of one consumer's stream.
struct AmqpConsumer {
  std::function<void(const QByteArray&)> onMessage;
  std::function<void()> onDone;
  std::function<void(const QString&)> onError;
};

// The process's one broker connection and channel, seen from the UI thread. Every connection
// attempt belongs to a numbered session; events of an older session are dropped, so a late
// answer for a replaced connection never reaches the listener. Diagnostic lines go to the
// "AMQP" logging category, not to the application log.
class AmqpService : public QObject, public Disposable {
  Q_OBJECT

 public:
  AmqpService();
  ~AmqpService() override;

  // A new session with a new client for `settings` (connected lazily by connect()). The caller
  // closes the previous client first.
  void create(AmqpSettings settings);
  // Opens connection and channel; fails with the client's error.
  QCoro::Task<> connect();
  // Closes channel and client; never fails. Pending events of the closed session are dropped.
  QCoro::Task<> close();
  // Both act on the connection of `session` only and fail when it is no longer the current one,
  // so that the set-up of a replaced connection never reaches its successor.
  QCoro::Task<> declareQueue(quint64 session, QString queue, AmqpQueueFlags flags);
  QCoro::Task<> consume(quint64 session, QString queue, QString consumerTag, AmqpConsumeFlags flags,
                        AmqpConsumer consumer);
  // Ends the broker thread within AmqpWorker::kStopLimit whatever the broker does; waiting
  // operations then finish.
  void onDispose() override;

  void setCallbacks(std::function<void()> onConnected, std::function<void()> onDisconnected,
                    std::function<void(const AmqpError&)> onError);

  quint64 session() const { return session_; }
  bool hasClient() const { return client_.has_value(); }
  // Identity texts for log lines; "null" when there is none.
  QString clientHash() const;
  QString channelHash() const;

  static QString randomString();
  static QString randomConnectionName(const QString& name);

 private:
  struct Client {
    quint64 number;
    AmqpSettings settings;
  };
  AmqpWorker& worker();
  // Posts one worker command and waits for its answer.
  QCoro::Task<> ask(std::function<void(AmqpWorker&, quint64)> command);
  void requireCurrent(quint64 session) const;
  void handleError(const AmqpError& error, quint64 session);
  void onClientConnectedAndChannelCreated(quint64 session);

  void onReplied(quint64 request, const QString& error, int errorKind);
  void onDelivered(quint64 session, const QByteArray& body);
  void onConsumerEnded(quint64 session, const QString& error);
  void onConnectionLost(quint64 session, int errorKind, const QString& error);

  std::unique_ptr<AmqpWorker> worker_;
  std::optional<Client> client_;
  std::optional<quint64> channel_;
  quint64 session_ = 0;
  quint64 clientsMade_ = 0;
  quint64 nextRequest_ = 0;
  std::map<quint64, Completion> pending_;
  std::optional<AmqpConsumer> consumer_;
  quint64 consumerSession_ = 0;
  std::function<void()> onConnected_;
  std::function<void()> onDisconnected_;
  std::function<void(const AmqpError&)> onError_;
};

}  // namespace gs
