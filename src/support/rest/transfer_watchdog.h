#pragma once

#include "support/rest/http_client.h"

#include <QObject>

#include <memory>
#include <optional>

class QNetworkReply;

namespace gs {

// Enforces the time limits of one reply on the scheduler: the limit of the current phase
// (connect, send, receive) restarts on every sign of progress, the total limit never does, and
// when either passes the reply is aborted.
// The network layer does not tell when a connection is up, so the first phase (limited by the
// connect limit) lasts until the request body moves or the answer starts.
class TransferWatchdog {
 public:
  TransferWatchdog(QNetworkReply* reply, const HttpLimits& limits);
  ~TransferWatchdog();

  // The time-out that ended the reply, if one did.
  std::optional<HttpErrorType> expired() const { return expired_; }
  QString expiredMessage() const;

 private:
  enum class Phase { waiting, sending, receiving };

  void enter(Phase phase);
  void onLimitPassed(bool total);
  milliseconds limitOf(Phase phase) const;

  QNetworkReply* reply_;
  HttpLimits limits_;
  Phase phase_ = Phase::waiting;
  std::optional<HttpErrorType> expired_;
  bool totalPassed_ = false;
  std::unique_ptr<Timer> timer_;
  std::unique_ptr<Timer> deadline_;
  QObject signalContext_;
};

}  // namespace gs
