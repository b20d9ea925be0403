#pragma once

#include <QDateTime>

#include <chrono>

namespace gs {

// The one source of "now". Tests install a virtual clock through the registry.
class Clock {
 public:
  virtual ~Clock() = default;
  // Wall time in microseconds since the Unix epoch.
  virtual qint64 epochMicros() const = 0;
  // Monotonic time for measuring durations.
  virtual std::chrono::microseconds steady() const = 0;

  QDateTime now() const;
};

class SystemClock : public Clock {
 public:
  qint64 epochMicros() const override;
  std::chrono::microseconds steady() const override;
};

// The registered clock, or the system clock when none is registered.
Clock& clock();

// Measures elapsed time on the current clock from the moment it was created.
class Stopwatch {
 public:
  Stopwatch();
  std::chrono::microseconds elapsed() const;
  qint64 elapsedMilliseconds() const;

 private:
  std::chrono::microseconds started_;
};

}  // namespace gs
