#pragma once

#include "support/timers/scheduler.h"

#include <functional>
#include <memory>

namespace gs {

// A repeating timer whose callback receives the timer itself. Made only through the registry's
// two-parameter factory (create), which starts it at once.
class UtilsTimer {
 public:
  using Callback = std::function<void(UtilsTimer&)>;

  UtilsTimer(milliseconds period, Callback callback);

  static std::shared_ptr<UtilsTimer> create(milliseconds period, Callback callback);
  // The registry entry behind create().
  static void registerFactory();

  void start();
  void cancel();
  bool isActive() const { return timer_ && timer_->isActive(); }

 private:
  milliseconds period_;
  Callback callback_;
  std::unique_ptr<Timer> timer_;
};

}  // namespace gs
