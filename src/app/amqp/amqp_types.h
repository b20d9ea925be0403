#pragma once

#include "support/errors.h"
#include "support/timers/scheduler.h"

#include <QString>

namespace gs {

// How to reach and tune one broker connection. Plain TCP, SASL PLAIN, AMQP 0-9-1.
struct AmqpSettings {
  QString host;
  int port = 5672;
  QString vhost;
  QString user;
  QString password;
  int maxConnectionAttempts = 1;
  milliseconds reconnectWait{0};
  int channelMax = 0;
  int frameMax = 4096;
  int heartbeatSeconds = 0;
  int maxMissedHeartbeats = 3;
  QString connectionName;
};

struct AmqpQueueFlags {
  bool passive = false;
  bool durable = false;
  bool exclusive = false;
  bool autoDelete = false;
  bool noWait = false;
};

struct AmqpConsumeFlags {
  bool noAck = false;
  bool noLocal = false;
  bool exclusive = false;
  bool noWait = false;
};

// The failure kinds of the AMQP client; all but `other` take the connection down.
enum class AmqpErrorKind { connectionFailed, connectionError, channelError, queueNotFound, fatal, other };

class AmqpError : public AppError {
 public:
  AmqpError(AmqpErrorKind kind, const QString& message) : AppError(message), kind_(kind) {}
  AmqpErrorKind kind() const { return kind_; }
  bool isClientFailure() const { return kind_ != AmqpErrorKind::other; }

 private:
  AmqpErrorKind kind_;
};

}  // namespace gs
