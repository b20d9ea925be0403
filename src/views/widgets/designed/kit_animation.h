#pragma once

#include "support/timers/scheduler.h"

#include <chrono>
#include <functional>
#include <memory>

namespace gs {

// A number that moves to a target over a duration, stepped by the scheduler's frames so that
// tests drive it on virtual time. Each step reports the new value.
class KitAnimation {
 public:
  using Listener = std::function<void(double)>;

  KitAnimation(milliseconds duration, Listener onValue);

  // Moves from the current value to `target`; a running move is replaced.
  void animateTo(double target);
  // Runs 0 to 1 over and over until stopped.
  void repeat();
  void stop();
  // Jumps to `value` without animating.
  void setValue(double value);

  double value() const { return value_; }
  bool isRunning() const { return timer_ && timer_->isActive(); }

 private:
  void start(double from, double to, bool looping);
  void step();

  milliseconds duration_;
  Listener onValue_;
  double value_ = 0;
  double from_ = 0;
  double to_ = 0;
  bool looping_ = false;
  std::chrono::microseconds startedAt_{0};
  std::unique_ptr<Timer> timer_;
  std::unique_ptr<Timer> end_;  // lands the last step exactly on the duration
};

}  // namespace gs
