#pragma once

#include "support/timers/clock.h"
#include "support/timers/scheduler.h"

#include <QDateTime>

#include <memory>
#include <optional>
#include <vector>

namespace gs::test {

// A clock and scheduler that only move when a test advances them. Due timers fire in order of
// due time, then of creation; a periodic timer is due again one period after each tick.
class VirtualTime : public Clock, public Scheduler {
 public:
  // Registers a new virtual time as the process clock and scheduler.
  static VirtualTime& install();

  void advance(milliseconds duration);
  // Advances in steps of `step` until `predicate` holds or `limit` has passed.
  bool advanceUntil(const std::function<bool()>& predicate, milliseconds limit,
                    milliseconds step = milliseconds(10));

  qint64 epochMicros() const override { return startEpochMicros_ + now_.count(); }
  std::chrono::microseconds steady() const override { return now_; }

  std::unique_ptr<Timer> singleShot(milliseconds delay, std::function<void()> callback) override;
  std::unique_ptr<Timer> periodic(milliseconds period, std::function<void()> callback) override;

  std::size_t activeTimers() const;
  // How long until the next timer is due; none while no timer is pending.
  std::optional<milliseconds> untilNextTimer() const;

 private:
  struct Entry {
    std::chrono::microseconds due;
    std::chrono::microseconds period;  // zero for one-shot
    std::uint64_t sequence;
    std::shared_ptr<std::function<void()>> callback;
    bool cancelled = false;
  };
  class Handle;

  std::unique_ptr<Timer> add(milliseconds delay, milliseconds period, std::function<void()> cb);
  std::shared_ptr<Entry> nextDue(std::chrono::microseconds limit);

  qint64 startEpochMicros_ =
      QDateTime(QDate(2026, 1, 15), QTime(12, 0)).toMSecsSinceEpoch() * 1000;
  std::chrono::microseconds now_{0};
  std::uint64_t nextSequence_ = 0;
  std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace gs::test
