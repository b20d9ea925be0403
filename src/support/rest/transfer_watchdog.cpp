#include "support/rest/transfer_watchdog.h"

#include <QNetworkReply>

namespace gs {

TransferWatchdog::TransferWatchdog(QNetworkReply* reply, const HttpLimits& limits)
    : reply_(reply), limits_(limits) {
  deadline_ = scheduler().singleShot(limits_.total, [this] { onLimitPassed(true); });
  QObject::connect(reply, &QNetworkReply::uploadProgress, &signalContext_,
                   [this](qint64 sent, qint64) {
                     if (sent > 0) enter(Phase::sending);
                   });
  // Once the request is out, any response activity restarts the receive limit.
  const auto receiving = [this] { enter(Phase::receiving); };
  QObject::connect(reply, &QNetworkReply::requestSent, &signalContext_, receiving);
  QObject::connect(reply, &QNetworkReply::metaDataChanged, &signalContext_, receiving);
  QObject::connect(reply, &QNetworkReply::readyRead, &signalContext_, receiving);
  enter(Phase::waiting);
}

TransferWatchdog::~TransferWatchdog() = default;

milliseconds TransferWatchdog::limitOf(Phase phase) const {
  switch (phase) {
    case Phase::waiting:
      return limits_.connect;
    case Phase::sending:
      return limits_.send;
    case Phase::receiving:
      break;
  }
  return limits_.receive;
}

QString TransferWatchdog::expiredMessage() const {
  if (totalPassed_) {
    return QStringLiteral("No complete answer within %1 ms").arg(limits_.total.count());
  }
  static const char* const kWhat[] = {"No connection or answer", "Sending made no progress",
                                      "Receiving made no progress"};
  return QStringLiteral("%1 within %2 ms")
      .arg(kWhat[static_cast<int>(phase_)])
      .arg(limitOf(phase_).count());
}

void TransferWatchdog::enter(Phase phase) {
  if (expired_) return;
  phase_ = phase;
  timer_ = scheduler().singleShot(limitOf(phase), [this] { onLimitPassed(false); });
}

// The total limit is reported as the time-out of the phase it cut short.
void TransferWatchdog::onLimitPassed(bool total) {
  static constexpr HttpErrorType kErrorOf[] = {
      HttpErrorType::connectionTimeout, HttpErrorType::sendTimeout, HttpErrorType::receiveTimeout};
  if (expired_) return;
  totalPassed_ = total;
  expired_ = kErrorOf[static_cast<int>(phase_)];
  // Aborting finishes the reply and may resume its waiting call at once: nothing of this
  // object is touched afterwards.
  reply_->abort();
}

}  // namespace gs
