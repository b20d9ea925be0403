#pragma once

#include "support/registry/registry.h"
#include "support/timers/scheduler.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace gs {

// What a full reconnect acts on. fromRegistry() reaches the registered services; tests give
// their own steps.
struct ReconnectLink {
  std::function<bool()> hasStartPayload;
  // Keeps the listener's own failure reports during a run from requesting another run.
  std::function<void(bool)> setReconnectInProgress;
  std::function<QCoro::Task<>()> stopListen;
  std::function<QCoro::Task<>()> connect;
  std::function<QCoro::Task<>(QString reason)> subscribe;

  static ReconnectLink fromRegistry();
};

// Rebuilds the whole link (stop listening, connect, subscribe) one run at a time: requests
// close together merge into one run, a request during a run queues one repeat, and failed runs
// are retried after 2, 4, 8, 16, 32 and then 60 seconds. Shows nothing to the user.
class ServiceReconnectManager : public Disposable,
                                public std::enable_shared_from_this<ServiceReconnectManager> {
 public:
  static constexpr milliseconds kRequestDelay{2000};
  static constexpr milliseconds kStepLimit{75000};
  static constexpr milliseconds kMaxRetryDelay{60000};

  explicit ServiceReconnectManager(ReconnectLink link = ReconnectLink::fromRegistry());

  void requestFullReconnect(const QString& reason);
  QCoro::Task<> runFullReconnect(QString reason);
  void cancelPending();
  void onDispose() override;

  bool isRunning() const { return running_; }
  int attempt() const { return attempt_; }
  // The wait before retry number `attempt` (1-based).
  static milliseconds retryDelay(int attempt);

 private:
  // Whether the display has no start payload; logs the skipped work.
  bool unpaired(const QString& reason) const;
  QCoro::Task<> runSteps(QString reason);
  QCoro::Task<> runStep(std::function<QCoro::Task<>()> step, QString reason, QString name);
  void scheduleRetry(const QString& reason);
  void startDetached(const QString& reason);

  ReconnectLink link_;
  bool disposed_ = false;
  bool running_ = false;
  bool repeatQueued_ = false;
  int attempt_ = 0;
  std::unique_ptr<Timer> requestTimer_;
  std::unique_ptr<Timer> retryTimer_;
  std::optional<QString> pendingReason_;
};

}  // namespace gs
