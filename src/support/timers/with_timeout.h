#pragma once

#include "support/errors.h"
#include "support/timers/scheduler.h"

#include <QCoro/QCoroTask>

#include <exception>
#include <optional>

namespace gs {

namespace detail {

template <class T>
struct TimeoutRace {
  using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;
  std::optional<Value> value;
  std::exception_ptr error;
  bool done = false;
  std::coroutine_handle<> waiter;
  std::unique_ptr<Timer> timer;

  void finish() {
    done = true;
    timer.reset();
    if (waiter) std::exchange(waiter, {}).resume();
  }
};

template <class T>
QCoro::Task<> feedRace(QCoro::Task<T> task, std::shared_ptr<TimeoutRace<T>> race) {
  try {
    if constexpr (std::is_void_v<T>) {
      co_await std::move(task);
      if (!race->done) race->value.emplace();
    } else {
      auto value = co_await std::move(task);
      if (!race->done) race->value.emplace(std::move(value));
    }
  } catch (...) {
    if (!race->done) race->error = std::current_exception();
  }
  if (!race->done) race->finish();
}

template <class T>
struct RaceAwaiter {
  std::shared_ptr<TimeoutRace<T>> race;
  bool await_ready() const noexcept { return race->done; }
  void await_suspend(std::coroutine_handle<> waiter) { race->waiter = waiter; }
  T await_resume() {
    if (race->error) std::rethrow_exception(race->error);
    if constexpr (!std::is_void_v<T>) return std::move(*race->value);
  }
};

}  // namespace detail

// Waits for `task` at most `limit`; past it fails with TimeoutError(message). The task is not
// cancelled: it runs on and its late result is dropped.
template <class T>
QCoro::Task<T> withTimeout(QCoro::Task<T> task, milliseconds limit, QString message) {
  auto race = std::make_shared<detail::TimeoutRace<T>>();
  race->timer = scheduler().singleShot(limit, [race, limit, message] {
    if (race->done) return;
    race->error = std::make_exception_ptr(TimeoutError(message, limit));
    race->finish();
  });
  [[maybe_unused]] auto feeding = detail::feedRace<T>(std::move(task), race);
  // A named awaiter: GCC 12 destroys braced temporaries inside co_await twice.
  detail::RaceAwaiter<T> awaiter{race};
  co_return co_await std::move(awaiter);
}

}  // namespace gs
