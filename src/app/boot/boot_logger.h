#pragma once

#include "support/errors.h"
#include "support/platform/console.h"
#include "support/timers/clock.h"
#include "support/timers/scheduler.h"
#include "support/timers/with_timeout.h"

#include <QCoro/QCoroTask>
#include <QDateTime>

#include <functional>
#include <map>
#include <optional>

namespace gs {

namespace detail {
// Keeps the callable alive in the coroutine frame for as long as the task it started runs,
// which matters when a timed-out step goes on in the background.
template <class T>
QCoro::Task<T> invokeOwned(std::function<QCoro::Task<T>()> body) {
  co_return co_await body();
}
}  // namespace detail

// Start-up log: plain "[BOOT +<ms>ms] " lines on standard output and the debug channel from the
// first instruction on, before the regular logger exists, so that a launch that hangs or dies
// inside a step can be diagnosed from the console of the program that started the display.
class BootLogger {
 public:
  static BootLogger& instance();
  // A fresh logger whose stopwatch starts now, writing to `console` (tests).
  static void resetInstance(std::shared_ptr<Console> console);

  void start();
  void log(const QString& text);
  void begin(const QString& name);
  void end(const QString& name, bool ok, const QString& error = {}, const QString& stack = {});
  void markHungHint();
  // A periodic timer that writes a hang hint every 5 s while a step is current.
  std::unique_ptr<Timer> startHangHints();

  // Runs one boot step: logged, optionally time-limited. A failure is rethrown unless
  // `continueOnError`, in which case the step yields no value.
  template <class T>
  QCoro::Task<std::optional<T>> step(QString name, std::function<QCoro::Task<T>()> body,
                                     std::optional<milliseconds> timeout = std::nullopt,
                                     bool continueOnError = false);
  QCoro::Task<bool> step(QString name, std::function<QCoro::Task<>()> body,
                         std::optional<milliseconds> timeout = std::nullopt,
                         bool continueOnError = false);

  std::optional<QString> currentStep() const { return currentStep_; }

  static constexpr milliseconds kHangHintPeriod{5000};

 private:
  explicit BootLogger(std::shared_ptr<Console> console);
  void ensureConsole();
  bool canWriteStdout();
  static bool envFlag(const char* name);
  static QString timedOutMessage(const QString& name);
  // Logs the outcome of a failed step; rethrows unless the step may continue.
  void fail(const QString& name, std::exception_ptr error, bool continueOnError);

  std::shared_ptr<Console> console_;
  // A line stamped at `at` on the stopwatch: a step's begin and end lines carry the same
  // readings as its duration, so the two always agree.
  void logAt(std::chrono::microseconds at, const QString& text);

  Stopwatch stopwatch_;
  std::optional<QString> currentStep_;
  std::optional<QDateTime> currentStepStartedAt_;
  // When each step that has not ended began, on the stopwatch of the line stamps: an outer step
  // keeps its own start while inner steps come and go.
  std::map<QString, std::chrono::microseconds> openSteps_;
  bool consoleEnsured_ = false;
  std::optional<bool> stdoutWritable_;
};

template <class T>
QCoro::Task<std::optional<T>> BootLogger::step(QString name, std::function<QCoro::Task<T>()> body,
                                               std::optional<milliseconds> timeout,
                                               bool continueOnError) {
  begin(name);
  std::exception_ptr failure;
  try {
    auto task = detail::invokeOwned<T>(std::move(body));
    if (timeout) task = withTimeout(std::move(task), *timeout, timedOutMessage(name));
    T value = co_await std::move(task);
    end(name, true);
    co_return value;
  } catch (...) {
    failure = std::current_exception();
  }
  fail(name, failure, continueOnError);
  co_return std::nullopt;
}

}  // namespace gs
