#pragma once

#include "support/registry/registry.h"
#include "support/timers/scheduler.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace gs {

// Counts what happens on the display's link and writes one summary line per 30-minute window.
// It decides nothing: no other code reads its counters.
class ServiceConnectionHealth : public Disposable {
 public:
  static constexpr milliseconds kWindow{30 * 60 * 1000};

  ServiceConnectionHealth();

  void init();
  void markRabbitConnected();
  void markRabbitDisconnected();
  void markRabbitError(const QString& error);
  void markRabbitMessageReceived() { ++rabbitMessages_; }
  void markRabbitDecodeError(const QString& error);
  void markRabbitIgnored(const QString& reason) { increment(ignoredByReason_, reason); }
  // Outside input refused for its size or form (an image download, for one).
  void markInputRejected(const QString& reason) { increment(rejectedByReason_, reason); }
  void markContextUpdated(const std::optional<QDateTime>& createdAt);
  void markSubscribeSuccess(const QString& source);
  void markSubscribeError(const QString& error, const QString& source);
  void markReconnectFailed(const QString& error, const QString& source);
  void markReconnectScheduled(int attempt, milliseconds delay, const QString& source);

  // Writes the summary of the window and starts a new one.
  void logWindowSummary();
  QString summaryLine() const;

  void onDispose() override;

 private:
  // Keeps the order in which keys were first seen.
  using Counts = std::vector<std::pair<QString, int>>;
  static void increment(Counts& counts, const QString& key);
  static QString countsText(const Counts& counts);
  void resetWindow();

  std::unique_ptr<Timer> summaryTimer_;
  QDateTime windowStart_;
  bool rabbitConnectedNow_ = false;
  std::optional<QDateTime> lastRabbitConnectedAt_;
  std::optional<QDateTime> lastRabbitDisconnectedAt_;
  std::optional<QDateTime> lastRabbitErrorAt_;
  std::optional<QDateTime> lastContextUpdateAt_;
  std::optional<QDateTime> lastSubscribeSuccessAt_;
  std::optional<QDateTime> lastSubscribeErrorAt_;
  int rabbitConnects_ = 0;
  int rabbitDisconnects_ = 0;
  int rabbitErrors_ = 0;
  int rabbitMessages_ = 0;
  int contextUpdates_ = 0;
  int rabbitDecodeErrors_ = 0;
  int subscribeSuccesses_ = 0;
  int subscribeErrors_ = 0;
  int reconnectFailures_ = 0;
  int reconnectsScheduled_ = 0;
  Counts ignoredByReason_;
  Counts rejectedByReason_;
  Counts subscribeSuccessBySource_;
  Counts subscribeErrorsBySource_;
};

}  // namespace gs
