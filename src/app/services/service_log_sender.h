#pragma once

#include "support/json/json_serializable_model.h"
#include "support/logger/log_event.h"
#include "support/registry/registry.h"
#include "support/rest/plain_http_client.h"
#include "support/timers/scheduler.h"

#include <QCoro/QCoroTask>

#include <deque>
#include <memory>
#include <vector>

namespace gs {

// Keeps every log event in memory and pushes the queue to the log service every five minutes,
// labelled with this display's terminal id and the order on screen.
class ServiceLogSender : public Disposable, public std::enable_shared_from_this<ServiceLogSender> {
 public:
  using Entry = std::shared_ptr<const LogEvent>;
  using Batch = std::vector<Entry>;

  static constexpr std::size_t kMaxQueued = 1001;
  // The log service answers a push with a short status text at most.
  static constexpr qint64 kMaxAnswerBytes = 64 * 1024;
  static constexpr milliseconds kSendInterval{300 * 1000};
  static constexpr qint64 kMaxAgeMicros = 86400LL * 1000 * 1000;
  static inline const QString kPushPath = QStringLiteral("/loki/api/v1/push/mobile");
  static inline const QByteArray kOrgId = QByteArrayLiteral("guest-screen");

  // Drops the oldest while the queue is full, then appends.
  void addLog(const LogEvent& event);
  // Starts the send timer; shipping stays off while no log service is set.
  void init();
  // Replaces any pending timer by one that sends in kSendInterval.
  void updateTimer();
  // One push of the whole queue; the outcome is logged, the timer restarted.
  QCoro::Task<> sendLogs();

  // The request body of one push, as sent.
  QByteArray pushBody(const Batch& events) const;
  Json getBody(const Batch& events) const;
  Json getStream(const Batch& events) const;
  // The labels in force now: "guest_id" always, the context's ids when present.
  Json getStreamLabels() const;
  static Json logsToJson(const Batch& events);

  Batch queued() const { return {queue_.begin(), queue_.end()}; }
  // A push is waiting for the service's answer.
  bool isSending() const { return sending_; }
  void onDispose() override { timer_.reset(); }

 private:
  QCoro::Task<> push(Batch batch);
  void removeSent(const Batch& batch);
  void onErrorLogSend(const QString& error);
  void dropOlderThan(const QString& timestamp);
  // Drops the queued events created before `epochMicros`; returns how many.
  qsizetype dropBefore(qint64 epochMicros);

  std::deque<Entry> queue_;
  std::unique_ptr<Timer> timer_;
  PlainHttpClient http_{kMaxAnswerBytes};
  bool sending_ = false;
};

}  // namespace gs
