/*
 * Repeats a callback on the current scheduler until it is cancelled. create goes through the
 * registry, so registerFactory has to run first; the factory also starts the timer, while a
 * directly constructed one waits for start.
 */
#include "support/timers/utils_timer.h"

#include "support/registry/registry.h"

namespace gs {

UtilsTimer::UtilsTimer(milliseconds period, Callback callback)
    : period_(period), callback_(std::move(callback)) {}

std::shared_ptr<UtilsTimer> UtilsTimer::create(milliseconds period, Callback callback) {
  return Registry::instance().get<UtilsTimer, milliseconds, Callback>(period, std::move(callback));
}

void UtilsTimer::registerFactory() {
  Registry::instance().registerFactoryParam<UtilsTimer, milliseconds, Callback>(
      [](milliseconds period, Callback callback) {
        auto timer = std::make_shared<UtilsTimer>(period, std::move(callback));
        timer->start();
        return timer;
      });
}

void UtilsTimer::start() {
  cancel();
  // The callback receives this object, so it can cancel its own timer.
  timer_ = scheduler().periodic(period_, [this] { callback_(*this); });
}

void UtilsTimer::cancel() { timer_.reset(); }

}  // namespace gs
