/*
 * Runs the three steps of a reconnect in order on the functions in link_, and decides when the
 * next run starts. A request only arms a short timer; its callback, the retry timer or a direct
 * call then enters runFullReconnect, where running_ lets one run through and turns an overlapping
 * call into a queued repeat. Each step has a time limit, and its failure ends the run and arms the
 * retry timer. The start payload is checked again between steps, because the display can be
 * unpaired while a step is awaited.
 */
#include "app/services/service_reconnect_manager.h"

#include "app/services/service_connection_health.h"
#include "app/services/service_payloads.h"
#include "app/services/service_rabbit.h"
#include "app/services/service_terminals.h"
#include "support/logger/log.h"
#include "support/timers/with_timeout.h"

#include <algorithm>

namespace gs {

namespace {

QString prefix(const QString& reason) {
  return QStringLiteral("ServiceReconnectManager[") + reason + QStringLiteral("]: ");
}

QCoro::Task<> connectQuietly() {
  auto task = locate<ServiceTerminals>()->sendConnect({.isShowDefaultErrors = false});
  co_await std::move(task);
}

// sendSubscribe reports a missing start payload by an empty result instead of an exception.
// Throwing here keeps runSteps from logging success and resetting the attempt count.
QCoro::Task<> subscribeAfterReconnect(QString reason) {
  auto task = locate<ServiceTerminals>()->sendSubscribe(
      {.isShowDefaultErrors = false, .restartTimerOnSuccess = true, .source = reason});
  const auto result = co_await std::move(task);
  if (!result) throw StateError(QStringLiteral("sendSubscribe вернул null"));
}

}  // namespace

// Each function looks its service up when it is called, not when the link is built, so the link
// holds no service alive.
ReconnectLink ReconnectLink::fromRegistry() {
  return ReconnectLink{
      .hasStartPayload =
          [] { return locate<ServicePayloads>()->pluginConnectionData().has_value(); },
      .setReconnectInProgress =
          [](bool running) { locate<ServiceRabbit>()->setFullReconnectInProgress(running); },
      .stopListen = [] { return locate<ServiceRabbit>()->stopListen(false); },
      .connect = connectQuietly,
      .subscribe = subscribeAfterReconnect,
  };
}

ServiceReconnectManager::ServiceReconnectManager(ReconnectLink link) : link_(std::move(link)) {}

// Doubles from 2 s at attempt 1 to 32 s at attempt 5; attempt 6 gives 64 s, which the cap cuts to
// 60 s. The clamp keeps the shift within range however high the count climbs.
milliseconds ServiceReconnectManager::retryDelay(int attempt) {
  const int exponent = std::clamp(attempt, 0, 6);
  return std::min(milliseconds(1000 << exponent), kMaxRetryDelay);
}

bool ServiceReconnectManager::unpaired(const QString& reason) const {
  if (link_.hasStartPayload()) return false;
  logI(prefix(reason) + QStringLiteral("pluginConnectionData == null, пропускаем"));
  return true;
}

// Every new request replaces the timer, so the wait starts again and the last reason is the one
// the run reports.
void ServiceReconnectManager::requestFullReconnect(const QString& reason) {
  if (disposed_ || unpaired(reason)) return;
  logI(prefix(reason) + QStringLiteral("запрос полного реконнекта"));
  pendingReason_ = reason;
  requestTimer_ = scheduler().singleShot(kRequestDelay, [this, reason] {
    startDetached(std::exchange(pendingReason_, std::nullopt).value_or(reason));
  });
}

// Timer callbacks start a run and let it finish on its own; the run keeps this service alive.
void ServiceReconnectManager::startDetached(const QString& reason) {
  [[maybe_unused]] auto run = runFullReconnect(reason);
}

// Takes the reason by value, as the coroutine still reads it after the caller's string may be
// gone.
QCoro::Task<> ServiceReconnectManager::runFullReconnect(QString reason) {
  if (disposed_ || unpaired(reason)) co_return;
  if (running_) {
    logI(prefix(reason) + QStringLiteral("реконнект уже выполняется, поставим в очередь повтор"));
    // Only one repeat is remembered however many calls arrive; the latest reason wins.
    repeatQueued_ = true;
    pendingReason_ = reason;
    co_return;
  }
  auto self = shared_from_this();
  running_ = true;
  // This run takes the place of whatever was waiting. After a failed run with a queued repeat both
  // timers can be armed, and the one that fires first cancels the other here.
  retryTimer_.reset();
  requestTimer_.reset();
  logI(prefix(reason) + QStringLiteral("старт полного реконнекта attempt[%1]").arg(attempt_ + 1));
  link_.setReconnectInProgress(true);
  auto steps = runSteps(reason);
  co_await std::move(steps);
  link_.setReconnectInProgress(false);
  running_ = false;
  // The repeat goes through requestFullReconnect, so it waits the request delay and checks the
  // pairing again.
  if (!disposed_ && repeatQueued_) {
    repeatQueued_ = false;
    requestFullReconnect(std::exchange(pendingReason_, std::nullopt).value_or(reason));
  }
}

QCoro::Task<> ServiceReconnectManager::runSteps(QString reason) {
  try {
    // Steps call the link's own functions, which live as long as this service, so a step that
    // outlives its time limit still finds its captures.
    auto stop = runStep([this] { return link_.stopListen(); }, reason, QStringLiteral("stopListen"));
    co_await std::move(stop);
    if (unpaired(reason)) co_return;
    auto connect = runStep([this] { return link_.connect(); }, reason, QStringLiteral("sendConnect"));
    co_await std::move(connect);
    if (unpaired(reason)) {
      // Unpaired while connecting: the new connection has nothing to follow.
      auto closing = link_.stopListen();
      co_await std::move(closing);
      co_return;
    }
    auto subscribe = runStep([this, reason] { return link_.subscribe(reason); }, reason,
                             QStringLiteral("guest_screen_subscribe"));
    co_await std::move(subscribe);
    attempt_ = 0;
    logI(prefix(reason) + QStringLiteral("полный реконнект успешен"));
  } catch (const std::exception& error) {
    logE(prefix(reason) + QStringLiteral("ошибка полного реконнекта"), error);
    locate<ServiceConnectionHealth>()->markReconnectFailed(errorText(error), reason);
    scheduleRetry(reason);
  }
}

// Logs a failure, the time limit included, and rethrows it so that runSteps skips the remaining
// steps. The step is called inside the try, so an exception thrown before its first suspension is
// logged too.
QCoro::Task<> ServiceReconnectManager::runStep(std::function<QCoro::Task<>()> step,
                                               QString reason, QString name) {
  logI(prefix(reason) + QStringLiteral("шаг[%1] старт").arg(name));
  try {
    const QString timeoutMessage = prefix(reason) + QStringLiteral("таймаут шага[") + name + ']';
    auto limited = withTimeout(step(), kStepLimit, timeoutMessage);
    co_await std::move(limited);
  } catch (const std::exception& error) {
    logE(prefix(reason) + QStringLiteral("ошибка шага[%1]").arg(name), error);
    throw;
  }
  logI(prefix(reason) + QStringLiteral("шаг[%1] успешен").arg(name));
}

// The count rises only when a retry is really armed, and a completed run sets it back to 0, so the
// next failure waits 2 s again.
void ServiceReconnectManager::scheduleRetry(const QString& reason) {
  if (disposed_ || (retryTimer_ && retryTimer_->isActive())) return;
  const int attempt = ++attempt_;
  const milliseconds delay = retryDelay(attempt);
  logI(prefix(reason) + QStringLiteral("планируем повтор attempt[%1] delaySec[%2]")
                            .arg(attempt)
                            .arg(delay.count() / 1000));
  locate<ServiceConnectionHealth>()->markReconnectScheduled(attempt, delay, reason);
  retryTimer_ = scheduler().singleShot(delay, [this, reason] { startDetached(reason); });
}

// Stops what is waiting, not a run under way; that one notices the unpairing at its next payload
// check.
void ServiceReconnectManager::cancelPending() {
  requestTimer_.reset();
  retryTimer_.reset();
  pendingReason_.reset();
  repeatQueued_ = false;
}

void ServiceReconnectManager::onDispose() {
  // A run under way still finishes its current work, but this flag keeps it from arming a retry or
  // a repeat.
  disposed_ = true;
  cancelPending();
}

}  // namespace gs
