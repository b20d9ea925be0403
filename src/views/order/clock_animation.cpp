/*
 * Runs one timed animation at a time: start() replaces a run in progress, and each timer tick
 * turns the stopwatch's reading into a share of the duration, eases it and hands it to the
 * callback.
 */
#include "views/order/clock_animation.h"

#include <QPointF>

#include <algorithm>

namespace gs {

QEasingCurve ClockAnimation::ease() {
  QEasingCurve curve(QEasingCurve::BezierSpline);
  curve.addCubicBezierSegment(QPointF(0.25, 0.1), QPointF(0.25, 1.0), QPointF(1.0, 1.0));
  return curve;
}

void ClockAnimation::start(milliseconds duration, QEasingCurve curve, Step step) {
  stop();
  duration_ = duration;
  curve_ = std::move(curve);
  step_ = std::move(step);
  stopwatch_ = std::make_unique<Stopwatch>();
  timer_ = scheduler().periodic(kFrame, [this] { tick(); });
}

void ClockAnimation::stop() {
  timer_.reset();
  stopwatch_.reset();
}

void ClockAnimation::tick() {
  const double elapsed = static_cast<double>(stopwatch_->elapsedMilliseconds());
  // Progress follows elapsed time, not the number of ticks: 50 ms of 200 gives 0.25, and 230 ms is
  // clamped to 1. A zero duration ends on the first tick.
  const double progress =
      duration_.count() > 0 ? std::clamp(elapsed / static_cast<double>(duration_.count()), 0.0, 1.0)
                            : 1.0;
  const Step step = step_;  // the step may restart or stop this animation
  // Stopping comes before the callback, so a start() made from the last step is not undone.
  if (progress >= 1.0) stop();
  step(progress >= 1.0 ? 1.0 : curve_.valueForProgress(progress));
}

}  // namespace gs
