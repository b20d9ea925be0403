/*
 * Moves a value linearly by elapsed time: start() records both ends and the start time, and step()
 * works out the value from the clock, so late frames cause no drift. A single move has a second
 * timer that calls step() at its end.
 */
#include "views/widgets/designed/kit_animation.h"

#include "support/timers/clock.h"

#include <algorithm>
#include <cmath>

namespace gs {

KitAnimation::KitAnimation(milliseconds duration, Listener onValue)
    : duration_(duration), onValue_(std::move(onValue)) {}

void KitAnimation::animateTo(double target) {
  if (target == value_ && !isRunning()) return;
  start(value_, target, false);
}

void KitAnimation::repeat() {
  if (isRunning() && looping_) return;
  start(0, 1, true);
}

void KitAnimation::stop() {
  if (timer_) timer_->cancel();
  if (end_) end_->cancel();
}

void KitAnimation::setValue(double value) {
  stop();
  value_ = value;
  if (onValue_) onValue_(value_);
}

void KitAnimation::start(double from, double to, bool looping) {
  from_ = from;
  to_ = to;
  looping_ = looping;
  startedAt_ = clock().steady();
  timer_ = scheduler().periodic(kFrame, [this] { step(); });
  end_ = looping ? nullptr : scheduler().singleShot(duration_, [this] { step(); });
}

void KitAnimation::step() {
  const double elapsed =
      std::chrono::duration<double, std::milli>(clock().steady() - startedAt_).count();
  double progress = duration_.count() > 0 ? elapsed / double(duration_.count()) : 1.0;
  if (looping_) {
    // Keeps the fraction of the current round: 250 ms into a 100 ms loop gives 2.5, so 0.5.
    progress -= std::floor(progress);
  } else if (progress >= 1.0) {
    progress = 1.0;
    stop();  // cancel only: the handles stay alive until this step returns
  }
  value_ = from_ + (to_ - from_) * progress;
  // On the last step the timers are already cancelled, so a listener sees isRunning() false
  // together with the final value; SlideRoute relies on this.
  if (onValue_) onValue_(value_);
}

}  // namespace gs
