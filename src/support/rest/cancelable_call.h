#pragma once

#include <QCoro/QCoroTask>

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>

namespace gs {

// Waits for a started call unless cancelled first. A cancelled wait ends at once; the call runs
// on and its late result is dropped into state that outlives the waiter.
template <class T>
class CancelableCall {
 public:
  struct Outcome {
    bool canceled = false;
    std::optional<T> value;
    std::exception_ptr error;
  };

  explicit CancelableCall(QCoro::Task<T> call) : state_(std::make_shared<State>()) {
    feed(std::move(call), state_);
  }

  void cancel() {
    auto state = state_;
    if (state->done) return;
    state->outcome.canceled = true;
    finish(state);
  }

  // Awaited as an lvalue (co_await call): GCC 12 mishandles awaiter temporaries that own
  // resources, so no temporary awaiter is made.
  bool await_ready() const noexcept { return state_->done; }
  void await_suspend(std::coroutine_handle<> waiter) { state_->waiter = waiter; }
  Outcome await_resume() { return std::move(state_->outcome); }

 private:
  struct State {
    Outcome outcome;
    bool done = false;
    std::coroutine_handle<> waiter;
  };

  // Resuming the waiter is the last act: it may destroy the owner of this call.
  static void finish(const std::shared_ptr<State>& state) {
    state->done = true;
    if (state->waiter) std::exchange(state->waiter, {}).resume();
  }

  static QCoro::Task<> feed(QCoro::Task<T> call, std::shared_ptr<State> state) {
    Outcome outcome;
    try {
      outcome.value = co_await std::move(call);
    } catch (...) {
      outcome.error = std::current_exception();
    }
    if (state->done) co_return;
    state->outcome = std::move(outcome);
    finish(state);
  }

  std::shared_ptr<State> state_;
};

}  // namespace gs
