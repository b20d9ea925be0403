/*
 * Makes a coroutine's outcome available to ordinary test code. TaskProbe starts watch(), which
 * awaits the task and writes its value or exception into a shared State; runTask() spins the event
 * loop until that State is done, then returns or rethrows.
 */
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>

namespace gs::test {

// Starts a task and records how it ends, for tests that drive time by hand.
template <class T>
class TaskProbe {
 public:
  explicit TaskProbe(QCoro::Task<T> task) : state_(std::make_shared<State>()) {
    runner_ = watch(std::move(task), state_);
  }
  bool done() const { return state_->done; }
  bool failed() const { return state_->error != nullptr; }
  std::exception_ptr error() const { return state_->error; }
  // The value, or the error rethrown.
  auto result() const {
    // Call this only once done() is true: before that, a non-void task has no value to
    // dereference.
    if (state_->error) std::rethrow_exception(state_->error);
    if constexpr (!std::is_void_v<T>) return *state_->value;
  }

 private:
  struct State {
    bool done = false;
    std::exception_ptr error;
    // An optional cannot hold void, so bool fills the place and stays unset.
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
  };
  // The coroutine holds its own reference to the state, so its writes stay valid without the
  // probe.
  static QCoro::Task<> watch(QCoro::Task<T> task, std::shared_ptr<State> state) {
    try {
      if constexpr (std::is_void_v<T>) {
        co_await std::move(task);
      } else {
        state->value = co_await std::move(task);
      }
    } catch (...) {
      state->error = std::current_exception();
    }
    state->done = true;
  }
  std::shared_ptr<State> state_;
  QCoro::Task<> runner_;
};

template <class T>
T runTask(QCoro::Task<T> task, std::chrono::milliseconds timeout) {
  TaskProbe<T> probe(std::move(task));
  if (!runUntil([&] { return probe.done(); }, timeout)) throw std::runtime_error("task did not finish");
  return probe.result();
}

}  // namespace gs::test
