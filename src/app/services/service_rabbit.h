#pragma once

#include "app/amqp/amqp_service.h"
#include "app/amqp/amqp_types.h"
#include "app/amqp/completion.h"
#include "app/models/connect_response.h"
#include "app/models/rabbit_message.h"
#include "app/services/pos_clock_step.h"
#include "app/services/rabbit_delivery.h"
#include "support/registry/registry.h"
#include "support/threads/worker_threads.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QDateTime>

#include <memory>
#include <optional>

namespace gs {

// Turns the broker settings of a connect into a live consumer on this display's queue and routes
// each message: configuration updates to the terminal service, order contexts (after the
// terminal and creation-time checks) to the order-context service; everything else is counted
// and dropped. Asks the reconnect manager for a full reconnect when its consumer ends or fails.
// Bodies are decoded on a worker thread, one at a time in arrival order; the UI thread routes
// each decoded message in that same order.
class ServiceRabbit : public Disposable, public std::enable_shared_from_this<ServiceRabbit> {
 public:
  static constexpr milliseconds kStartLimit{45000};
  static constexpr milliseconds kSettleAfterConnect{2000};
  static constexpr qint64 kFutureToleranceMs = 300000;
  static constexpr qint64 kDisorderToleranceMs = 10000;
  static constexpr int kDefaultPort = 5672;
  // The largest body accepted: a 200-line order with long names and five modifiers a line is
  // about 250 KB. It bounds what the UI thread does with one context (every line routed,
  // totalled and laid out), while the body itself is decoded off it.
  static constexpr qsizetype kMaxBodyBytes = 1024 * 1024;

  // Completes when a consumer runs. A start while one runs waits for it instead of starting.
  QCoro::Task<> startListen(RabbitMQConfig config);
  QCoro::Task<> stopListen(bool suppressReconnect = false);

  // The connection and the start that asked for it: the set-up of a start that has since
  // failed, timed out or been replaced does nothing.
  struct StartTicket {
    int generation;
    quint64 session;
  };
  // Declares and consumes the queue; true when this start's consumer runs.
  QCoro::Task<bool> onConnected(StartTicket ticket);
  void onDisconnected();
  void onError(const AmqpError& error);
  // Takes one delivery and hands it to the decoding thread; a body over the cap is dropped here.
  void onMessage(const QByteArray& body);
  // Routes one decoded delivery (UI thread); a message that cannot be handled is counted and
  // dropped.
  void applyDelivery(RabbitDelivery delivery);
  // Blocks until every delivery taken so far is decoded and routed. For tests and tools.
  void waitForDeliveries() { decoder_.waitForDone(); }
  void onDispose() override;

  void setFullReconnectInProgress(bool running) { fullReconnectInProgress_ = running; }
  bool isConnected() const { return isConnected_; }
  const std::optional<QDateTime>& prevCreatedAt() const { return prevCreatedAt_; }
  // Terminal id + "-" + component key: queue name and consumer tag.
  static QString queueName();
  static AmqpSettings settingsFor(const RabbitMQConfig& config);

 private:
  QCoro::Task<> startListenImpl(RabbitMQConfig config);
  QCoro::Task<> completeAfterConnected(Completion done, StartTicket ticket);
  // Ends a start that failed: its connection attempts stop and its connection closes.
  QCoro::Task<> abandonStart(int generation);
  bool isCurrent(const StartTicket& ticket) const { return listenGeneration_ == ticket.generation; }
  // Consumes the queue for `ticket`; false when the start was stopped meanwhile.
  QCoro::Task<bool> setUpQueue(StartTicket ticket, QString queue);
  AmqpConsumer consumerFor(int generation, const QString& queue);
  void requestFullReconnect(const QString& reason, bool suppressReconnect = false);
  void onConsumerLost(const QString& reason);
  // Drops a delivery decoded after its consumer was stopped or replaced.
  void applyIfCurrent(int generation, RabbitDelivery delivery);
  void route(RabbitMessage message);
  void applyContext(CreateTaskData task);
  // Whether the order ranks after the last applied context, or ends a run of refused ones that
  // shows the POS clock set back; logs and counts when it does not.
  bool passesOrdering(const std::optional<QDateTime>& created);
  void ignore(const QString& reason);

  bool isConnected_ = false;
  std::optional<QDateTime> prevCreatedAt_;
  PosClockStep clockStep_;
  bool amqpStarted_ = false;
  bool fullReconnectInProgress_ = false;
  int listenGeneration_ = 0;
  bool disposed_ = false;
  std::optional<Completion> pendingStart_;
  WorkerThreads decoder_{1};  // one thread: decoded and routed in arrival order
};

}  // namespace gs
