#include "app/amqp/completion.h"

namespace gs {

QCoro::Task<> Completion::wait() const {
  Awaiter awaiter{state_};
  co_await awaiter;
}

void Completion::finish(std::exception_ptr error) const {
  auto state = state_;  // a resumed waiter may drop the last other copy
  if (state->done) return;
  state->done = true;
  state->error = std::move(error);
  for (auto waiter : std::exchange(state->waiters, {})) waiter.resume();
}

}  // namespace gs
