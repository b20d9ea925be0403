#pragma once

#include "support/rest/interceptor.h"

#include <coroutine>
#include <deque>
#include <memory>

namespace gs {

// An interceptor that handles errors one at a time, in arrival order: while one error is being
// handled (including any calls made for it), later errors wait.
class QueuedErrorInterceptor : public Interceptor {
 public:
  QCoro::Task<ErrorResolution> onError(HttpClientError error) final;

 protected:
  virtual QCoro::Task<ErrorResolution> onQueuedError(HttpClientError error) = 0;

 private:
  // Shared with waiting calls so that a turn can be handed on even if the interceptor is gone.
  struct Turns {
    bool busy = false;
    std::deque<std::coroutine_handle<>> waiting;
  };
  struct TurnAwaiter {
    std::shared_ptr<Turns> turns;
    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<> waiter) { turns->waiting.push_back(waiter); }
    void await_resume() const noexcept {}
  };
  static void release(const std::shared_ptr<Turns>& turns);

  std::shared_ptr<Turns> turns_ = std::make_shared<Turns>();
};

}  // namespace gs
