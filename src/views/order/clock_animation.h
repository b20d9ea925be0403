#pragma once

#include "support/timers/clock.h"
#include "support/timers/scheduler.h"

#include <QEasingCurve>

#include <functional>
#include <memory>

namespace gs {

// A value running from 0 to 1 over a duration, on the process clock and scheduler, so that
// tests drive it on virtual time. Each tick hands the eased progress to the callback; the last
// tick hands exactly 1.
class ClockAnimation {
 public:
  using Step = std::function<void(double eased)>;

  void start(milliseconds duration, QEasingCurve curve, Step step);
  void stop();
  bool isRunning() const { return timer_ != nullptr; }

  // The standard ease curve: cubic (0.25, 0.1), (0.25, 1.0).
  static QEasingCurve ease();

 private:
  void tick();

  std::unique_ptr<Timer> timer_;
  std::unique_ptr<Stopwatch> stopwatch_;
  milliseconds duration_{0};
  QEasingCurve curve_;
  Step step_;
};

}  // namespace gs
