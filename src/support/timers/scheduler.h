#pragma once

#include <QCoro/QCoroTask>

#include <chrono>
#include <coroutine>
#include <functional>
#include <memory>

namespace gs {

using std::chrono::milliseconds;

// One display frame at 60 Hz: the step of every animation, and the delay of work put off until
// the frame in hand is drawn.
inline constexpr milliseconds kFrame{16};

// A started timer. Destroying the handle cancels it; cancelling from inside its own callback
// is allowed.
class Timer {
 public:
  virtual ~Timer() = default;
  virtual void cancel() = 0;
  virtual bool isActive() const = 0;
};

// The one source of timers. Production runs on QTimer; tests install a virtual scheduler.
class Scheduler {
 public:
  virtual ~Scheduler() = default;
  virtual std::unique_ptr<Timer> singleShot(milliseconds delay, std::function<void()> callback) = 0;
  virtual std::unique_ptr<Timer> periodic(milliseconds period, std::function<void()> callback) = 0;
};

class QtScheduler : public Scheduler {
 public:
  std::unique_ptr<Timer> singleShot(milliseconds delay, std::function<void()> callback) override;
  std::unique_ptr<Timer> periodic(milliseconds period, std::function<void()> callback) override;
};

// The registered scheduler, or the QTimer scheduler when none is registered.
Scheduler& scheduler();

// Awaitable pause on the current scheduler; destroying the waiting coroutine cancels it.
class DelayAwaiter {
 public:
  explicit DelayAwaiter(milliseconds delay) : delay_(delay) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> waiter);
  void await_resume() noexcept {}

 private:
  milliseconds delay_;
  std::unique_ptr<Timer> timer_;
};

QCoro::Task<> delay(milliseconds duration);

}  // namespace gs
