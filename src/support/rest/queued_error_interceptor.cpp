#include "support/rest/queued_error_interceptor.h"

namespace gs {

bool QueuedErrorInterceptor::TurnAwaiter::await_ready() const noexcept {
  if (turns->busy) return false;
  turns->busy = true;
  return true;
}

// The next waiter inherits the busy turn; with none waiting the queue becomes free.
void QueuedErrorInterceptor::release(const std::shared_ptr<Turns>& turns) {
  if (turns->waiting.empty()) {
    turns->busy = false;
    return;
  }
  auto next = turns->waiting.front();
  turns->waiting.pop_front();
  next.resume();
}

QCoro::Task<ErrorResolution> QueuedErrorInterceptor::onError(HttpClientError error) {
  auto turns = turns_;
  TurnAwaiter turn{turns};  // named: GCC 12 releases a temporary awaiter's members twice
  co_await turn;
  std::optional<ErrorResolution> outcome;
  std::exception_ptr failure;
  try {
    outcome = co_await onQueuedError(std::move(error));
  } catch (...) {
    failure = std::current_exception();
  }
  release(turns);
  if (failure) std::rethrow_exception(failure);
  co_return std::move(*outcome);
}

}  // namespace gs
