#pragma once

#include <QCoro/QCoroTask>

#include <coroutine>
#include <exception>
#include <memory>
#include <vector>

namespace gs {

// A one-shot outcome that any number of coroutines can await. The first completion wins; later
// ones are ignored. Copies share the outcome.
class Completion {
 public:
  bool isDone() const { return state_->done; }
  void succeed() const { finish(nullptr); }
  void fail(std::exception_ptr error) const { finish(std::move(error)); }
  // Resumes when completed; rethrows the failure.
  QCoro::Task<> wait() const;

 private:
  struct State {
    bool done = false;
    std::exception_ptr error;
    std::vector<std::coroutine_handle<>> waiters;
  };
  struct Awaiter {
    std::shared_ptr<State> state;
    bool await_ready() const noexcept { return state->done; }
    void await_suspend(std::coroutine_handle<> waiter) { state->waiters.push_back(waiter); }
    void await_resume() const {
      if (state->error) std::rethrow_exception(state->error);
    }
  };
  void finish(std::exception_ptr error) const;

  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace gs
