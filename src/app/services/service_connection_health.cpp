/*
 * Collects counters and times of the latest events through the mark methods and turns them into
 * one long summary line. A periodic timer started by init writes that line and then clears the
 * counters, so each summary covers its own window. The connection flag and the times of the latest
 * events are not cleared and carry over into later windows. Disposal writes a last summary for the
 * window that was cut short.
 */
#include "app/services/service_connection_health.h"

#include "app/models/date_time_text.h"
#include "support/logger/log.h"
#include "support/timers/clock.h"

#include <algorithm>

namespace gs {

namespace {
QString flag(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
}  // namespace

// Set here as well as in init, so that summaryLine has a valid start to measure from even before
// init.
ServiceConnectionHealth::ServiceConnectionHealth() : windowStart_(clock().now()) {}

void ServiceConnectionHealth::init() {
  // A repeated init drops the running timer first and starts a full new window, so two timers do
  // not run side by side.
  summaryTimer_.reset();
  windowStart_ = clock().now();
  summaryTimer_ = scheduler().periodic(kWindow, [this] { logWindowSummary(); });
  // The 30 is written out in the text and does not follow kWindow; change both together.
  logI(QStringLiteral("Мониторинг подключения запущен периодМинут[30]"));
}

void ServiceConnectionHealth::markRabbitConnected() {
  rabbitConnectedNow_ = true;
  ++rabbitConnects_;
  lastRabbitConnectedAt_ = clock().now();
}

void ServiceConnectionHealth::markRabbitDisconnected() {
  rabbitConnectedNow_ = false;
  // Counts calls, not changes of state: two disconnects in a row add two, while the flag just
  // stays false.
  ++rabbitDisconnects_;
  lastRabbitDisconnectedAt_ = clock().now();
}

void ServiceConnectionHealth::markRabbitError(const QString& error) {
  ++rabbitErrors_;
  lastRabbitErrorAt_ = clock().now();
  logE(QStringLiteral("Мониторинг подключения: ошибка Rabbit [") + error + ']');
}

void ServiceConnectionHealth::markRabbitDecodeError(const QString& error) {
  // Kept apart from rabbitErrors_, and it leaves the time of the last Rabbit error alone: an
  // unreadable message does not count as a link error.
  ++rabbitDecodeErrors_;
  logE(QStringLiteral("Мониторинг подключения: ошибка декодирования Rabbit [") + error + ']');
}

void ServiceConnectionHealth::markContextUpdated(const std::optional<QDateTime>& createdAt) {
  ++contextUpdates_;
  lastContextUpdateAt_ = clock().now();
  // The update is counted and timed in either case; only the log line depends on a known creation
  // time.
  if (createdAt) {
    logI(QStringLiteral("Мониторинг подключения: контекст обновлен createdAt[") +
         isoText(*createdAt) + ']');
  }
}

void ServiceConnectionHealth::markSubscribeSuccess(const QString& source) {
  ++subscribeSuccesses_;
  lastSubscribeSuccessAt_ = clock().now();
  // Counted twice on purpose: the total above and the share of this source, which the summary
  // shows side by side.
  increment(subscribeSuccessBySource_, source);
}

void ServiceConnectionHealth::markSubscribeError(const QString& error, const QString& source) {
  ++subscribeErrors_;
  lastSubscribeErrorAt_ = clock().now();
  increment(subscribeErrorsBySource_, source);
  // The form of arg with two texts fills both places in one pass, so a "%2" inside the source is
  // not taken for a place to fill.
  logE(QStringLiteral("Мониторинг подключения: ошибка subscribe источник[%1] ошибка[%2]")
           .arg(source, error));
}

void ServiceConnectionHealth::markReconnectFailed(const QString& error, const QString& source) {
  ++reconnectFailures_;
  logE(QStringLiteral("Мониторинг подключения: ошибка полного реконнекта источник[%1] ошибка[%2]")
           .arg(source, error));
}

void ServiceConnectionHealth::markReconnectScheduled(int attempt, milliseconds delay,
                                                     const QString& source) {
  ++reconnectsScheduled_;
  // The delay is cut to whole seconds: 1500 ms is logged as 1, and anything under a second as 0.
  logI(QStringLiteral("Мониторинг подключения: запланирован реконнект источник[%1] attempt[%2] "
                      "delaySec[%3]")
           .arg(source)
           .arg(attempt)
           .arg(std::chrono::duration_cast<std::chrono::seconds>(delay).count()));
}

QString ServiceConnectionHealth::summaryLine() const {
  // Whole minutes, rounded down: 1800000 ms give 30, and a window closed after 90 seconds shows 1.
  const qint64 windowMinutes = windowStart_.msecsTo(clock().now()) / 60000;
  // The line is built from three parts, each numbering its places from %1 again. A new value needs
  // its place and its arg at the same position within one part.
  return QStringLiteral("Сводка состояния подключения окноМинут[%1] rabbitПодключенСейчас[%2] "
                        "rabbitПодключения[%3] rabbitОтключения[%4] rabbitОшибки[%5] "
                        "rabbitСообщения[%6] обновленияКонтекста[%7] ошибкиДекодированияRabbit[%8] "
                        "subscribeУспех[%9] ")
             .arg(windowMinutes)
             .arg(flag(rabbitConnectedNow_))
             .arg(rabbitConnects_)
             .arg(rabbitDisconnects_)
             .arg(rabbitErrors_)
             .arg(rabbitMessages_)
             .arg(contextUpdates_)
             .arg(rabbitDecodeErrors_)
             .arg(subscribeSuccesses_) +
         QStringLiteral("subscribeОшибки[%1] reconnectОшибки[%2] reconnectЗапланировано[%3] "
                        "игнорыПоПричинам[%4] subscribeУспехПоИсточнику[%5] "
                        "subscribeОшибкиПоИсточнику[%6] отказыВходныхДанных[%7] ")
             .arg(subscribeErrors_)
             .arg(reconnectFailures_)
             .arg(reconnectsScheduled_)
             .arg(countsText(ignoredByReason_), countsText(subscribeSuccessBySource_),
                  countsText(subscribeErrorsBySource_), countsText(rejectedByReason_)) +
         QStringLiteral("последнееПодключениеRabbit[%1] последнееОтключениеRabbit[%2] "
                        "последняяОшибкаRabbit[%3] последнееОбновлениеКонтекста[%4] "
                        "последнийУспехSubscribe[%5] последняяОшибкаSubscribe[%6]")
             .arg(isoTextOrNull(lastRabbitConnectedAt_), isoTextOrNull(lastRabbitDisconnectedAt_),
                  isoTextOrNull(lastRabbitErrorAt_), isoTextOrNull(lastContextUpdateAt_),
                  isoTextOrNull(lastSubscribeSuccessAt_), isoTextOrNull(lastSubscribeErrorAt_));
}

void ServiceConnectionHealth::logWindowSummary() {
  // The line must be built before the reset, or it would show zeros.
  logI(summaryLine());
  resetWindow();
}

void ServiceConnectionHealth::onDispose() {
  // The timer goes first, because its callback holds a plain pointer to this object.
  summaryTimer_.reset();
  logWindowSummary();
}

void ServiceConnectionHealth::increment(Counts& counts, const QString& key) {
  // A linear search in a vector instead of a map keeps the keys in the order they first came. The
  // cost grows with the number of distinct keys, so they should be few.
  auto it = std::find_if(counts.begin(), counts.end(),
                         [&key](const auto& entry) { return entry.first == key; });
  if (it == counts.end()) {
    counts.emplace_back(key, 1);
  } else {
    ++it->second;
  }
}

QString ServiceConnectionHealth::countsText(const Counts& counts) {
  // A dash marks an empty list; otherwise two hits of "timer" and one of "start" give
  // "timer:2,start:1".
  if (counts.empty()) return QStringLiteral("-");
  QStringList entries;
  for (const auto& [key, count] : counts) entries << key + ':' + QString::number(count);
  return entries.join(',');
}

void ServiceConnectionHealth::resetWindow() {
  windowStart_ = clock().now();
  // A new counter must be cleared here too, or it would add up across windows. The flag and the
  // last times are left out because they describe the link and not the window.
  rabbitConnects_ = rabbitDisconnects_ = rabbitErrors_ = rabbitMessages_ = contextUpdates_ = 0;
  rabbitDecodeErrors_ = subscribeSuccesses_ = subscribeErrors_ = 0;
  reconnectFailures_ = reconnectsScheduled_ = 0;
  ignoredByReason_.clear();
  rejectedByReason_.clear();
  subscribeSuccessBySource_.clear();
  subscribeErrorsBySource_.clear();
}

}  // namespace gs
