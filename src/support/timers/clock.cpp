/*
 * Supplies the current time and measures durations with it. clock() asks the registry on each
 * call, so a clock registered later takes effect at the next reading.
 */
#include "support/timers/clock.h"

#include "support/registry/registry.h"

namespace gs {

QDateTime Clock::now() const { return QDateTime::fromMSecsSinceEpoch(epochMicros() / 1000); }

qint64 SystemClock::epochMicros() const {
  using namespace std::chrono;
  return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

std::chrono::microseconds SystemClock::steady() const {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch());
}

Clock& clock() {
  static SystemClock system;
  auto& registry = Registry::instance();
  if (registry.isRegistered<Clock>()) return *registry.get<Clock>();
  return system;
}

Stopwatch::Stopwatch() : started_(clock().steady()) {}

// Both readings must come from the same clock, so it must not be swapped while a stopwatch runs.
std::chrono::microseconds Stopwatch::elapsed() const { return clock().steady() - started_; }

// Whole milliseconds, cut off toward zero: 1999 microseconds give 1.
qint64 Stopwatch::elapsedMilliseconds() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(elapsed()).count();
}

}  // namespace gs
