#include "views/widgets/designed/tap_busy_guard.h"

namespace gs {

QCoro::Task<> TapBusyGuard::run(TapAction action) {
  if (*busy_ || !action) co_return;
  const std::shared_ptr<bool> busy = busy_;  // the owner may go while the action runs
  *busy = true;
  try {
    auto running = runTapAction(std::move(action));
    co_await std::move(running);
  } catch (...) {
    *busy = false;
    throw;
  }
  *busy = false;
}

}  // namespace gs
