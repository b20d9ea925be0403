#pragma once

#include "app/amqp/amqp_types.h"

#include <QByteArray>

#include <chrono>
#include <functional>

struct amqp_connection_state_t_;

namespace gs {

// One rabbitmq-c connection with its one channel. Used only on the AMQP worker thread; every
// failure is an AmqpError of the matching kind.
class AmqpConnection {
 public:
  enum class Event { none, delivery, consumerCancelled };

  // Told the socket descriptor once the TCP connection is up, and -1 before it is closed, so
  // that another thread can cut a call blocked on it.
  using SocketWatch = std::function<void(int descriptor)>;

  AmqpConnection(quint64 session, SocketWatch watch)
      : session_(session), watch_(std::move(watch)) {}
  ~AmqpConnection();
  AmqpConnection(const AmqpConnection&) = delete;
  AmqpConnection& operator=(const AmqpConnection&) = delete;

  quint64 session() const { return session_; }
  bool isConsuming() const { return consuming_; }
  bool isOpen() const { return connectionOpen_; }

  // Opens socket, AMQP connection and channel 1 (one attempt).
  void open(const AmqpSettings& settings);
  void declareQueue(const QString& queue, const AmqpQueueFlags& flags);
  void consume(const QString& queue, const QString& consumerTag, const AmqpConsumeFlags& flags);
  // Waits at most `limit` for the next delivery, answering heartbeats and broker methods.
  Event next(std::chrono::milliseconds limit, QByteArray& body);
  // Closes channel and connection with their handshakes; failures are ignored.
  void closeOrderly();

  // The heartbeat period the library is given so that it gives up on a silent broker only
  // after `maxMissed` negotiated periods: it gives up after two of its own periods.
  static int libraryHeartbeatSeconds(int negotiatedSeconds, int maxMissed);

 private:
  void destroy();
  void tuneHeartbeat(int maxMissed);
  void sendHeartbeatIfDue();
  void requireChannel() const;
  Event handleBrokerFrame();

  quint64 session_;
  SocketWatch watch_;
  amqp_connection_state_t_* state_ = nullptr;
  bool connectionOpen_ = false;
  bool channelOpen_ = false;
  bool consuming_ = false;
  std::chrono::seconds heartbeatPeriod_{0};
  std::chrono::steady_clock::time_point nextHeartbeat_;
};

}  // namespace gs
