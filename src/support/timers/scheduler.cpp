/*
 * Runs callbacks after a delay or at a fixed period on Qt timers, and lets coroutines pause by the
 * same means. scheduler() looks for a registered scheduler at each call before it falls back to
 * the Qt one. A timer lives only as long as its handle, so the caller has to keep the returned
 * pointer.
 */
#include "support/timers/scheduler.h"

#include "support/registry/registry.h"

#include <QPointer>
#include <QTimer>

namespace gs {

namespace {

class QtTimer : public Timer {
 public:
  QtTimer(milliseconds interval, bool repeat, std::function<void()> callback) : timer_(new QTimer) {
    timer_->setSingleShot(!repeat);
    timer_->setTimerType(Qt::PreciseTimer);
    // The callback may destroy this handle; the shared copy outlives the call.
    auto shared = std::make_shared<std::function<void()>>(std::move(callback));
    QObject::connect(timer_, &QTimer::timeout, timer_, [shared] {
      auto keep = shared;
      (*keep)();
    });
    timer_->start(interval);
  }
  // The QTimer may be inside its own timeout signal; deleteLater keeps that safe.
  ~QtTimer() override {
    if (timer_) {
      timer_->stop();
      // Cuts the callback off at once, since the QTimer itself lives on until the event loop
      // deletes it.
      timer_->disconnect();
      timer_->deleteLater();
    }
  }
  void cancel() override {
    if (timer_) timer_->stop();
  }
  bool isActive() const override { return timer_ && timer_->isActive(); }

 private:
  QPointer<QTimer> timer_;
};

}  // namespace

std::unique_ptr<Timer> QtScheduler::singleShot(milliseconds delay, std::function<void()> callback) {
  return std::make_unique<QtTimer>(delay, false, std::move(callback));
}

std::unique_ptr<Timer> QtScheduler::periodic(milliseconds period, std::function<void()> callback) {
  return std::make_unique<QtTimer>(period, true, std::move(callback));
}

Scheduler& scheduler() {
  static QtScheduler qt;
  auto& registry = Registry::instance();
  if (registry.isRegistered<Scheduler>()) return *registry.get<Scheduler>();
  return qt;
}

void DelayAwaiter::await_suspend(std::coroutine_handle<> waiter) {
  // Resuming may destroy this awaiter, and with it the timer whose callback is running; QtTimer is
  // built to allow that.
  timer_ = scheduler().singleShot(delay_, [waiter] { waiter.resume(); });
}

// Even a delay of 0 suspends, because await_ready is false, and resumes from the timer's callback.
QCoro::Task<> delay(milliseconds duration) {
  DelayAwaiter awaiter(duration);
  co_await std::move(awaiter);
}

}  // namespace gs
