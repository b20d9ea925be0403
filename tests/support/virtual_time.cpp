/*
 * Runs timers on a simulated clock. singleShot() and periodic() both queue an Entry through add(),
 * and advance() repeatedly takes the earliest due one, moves now_ to its due time and runs its
 * callback. The caller's Handle and the queue share the Entry, so cancelling only sets a flag, and
 * nextDue() removes flagged entries later.
 */
#include "virtual_time.h"

#include "support/registry/registry.h"

#include <QCoreApplication>
#include <QDateTime>

#include <algorithm>

namespace gs::test {

class VirtualTime::Handle : public Timer {
 public:
  explicit Handle(std::shared_ptr<Entry> entry) : entry_(std::move(entry)) {}
  // Dropping the handle cancels the timer, so the caller has to keep it for as long as the
  // callback should fire.
  ~Handle() override { cancel(); }
  void cancel() override { entry_->cancelled = true; }
  bool isActive() const override { return !entry_->cancelled; }

 private:
  std::shared_ptr<Entry> entry_;
};

VirtualTime& VirtualTime::install() {
  // One object serves both roles, so time read from the clock always matches the scheduler's.
  auto time = std::make_shared<VirtualTime>();
  auto& registry = Registry::instance();
  registry.unregister<Clock>();
  registry.unregister<Scheduler>();
  registry.registerInstance<Clock>(time);
  registry.registerInstance<Scheduler>(time);
  return *time;
}

std::unique_ptr<Timer> VirtualTime::singleShot(milliseconds delay, std::function<void()> callback) {
  return add(delay, milliseconds(0), std::move(callback));
}

std::unique_ptr<Timer> VirtualTime::periodic(milliseconds period, std::function<void()> callback) {
  return add(period, period, std::move(callback));
}

std::unique_ptr<Timer> VirtualTime::add(milliseconds delay, milliseconds period,
                                        std::function<void()> callback) {
  auto entry = std::make_shared<Entry>(Entry{
      now_ + std::max(delay, milliseconds(0)), period, nextSequence_++,
      std::make_shared<std::function<void()>>(std::move(callback))});
  entries_.push_back(entry);
  return std::make_unique<Handle>(entry);
}

std::shared_ptr<VirtualTime::Entry> VirtualTime::nextDue(std::chrono::microseconds limit) {
  std::erase_if(entries_, [](const auto& e) { return e->cancelled; });
  std::shared_ptr<Entry> best;
  for (const auto& entry : entries_) {
    if (entry->due > limit) continue;
    if (!best || entry->due < best->due ||
        (entry->due == best->due && entry->sequence < best->sequence)) {
      best = entry;
    }
  }
  return best;
}

void VirtualTime::advance(milliseconds duration) {
  const auto target = now_ + duration;
  // The queue is searched again after each callback, so a timer started by a callback and due by
  // the target fires in this same call.
  while (auto entry = nextDue(target)) {
    now_ = entry->due;
    // The entry is updated before its callback runs, so a callback that cancels its own timer has
    // the last word. With a period of 10 ms, advance(25 ms) fires at 10 and 20, leaves the entry
    // due at 30 and ends at 25.
    if (entry->period.count() > 0) {
      entry->due += entry->period;
    } else {
      entry->cancelled = true;
    }
    auto callback = entry->callback;
    (*callback)();
    // Qt events queued by the callback are handled before time moves on to the next timer.
    QCoreApplication::processEvents();
  }
  now_ = target;
}

bool VirtualTime::advanceUntil(const std::function<bool()>& predicate, milliseconds limit,
                               milliseconds step) {
  // The step must be positive, or the loop might not end.
  for (milliseconds passed{0}; passed <= limit; passed += step) {
    if (predicate()) return true;
    advance(step);
  }
  return predicate();
}

std::size_t VirtualTime::activeTimers() const {
  // Cancelled entries can linger until the next search, so they are skipped here.
  return std::count_if(entries_.begin(), entries_.end(), [](auto& e) { return !e->cancelled; });
}

std::optional<milliseconds> VirtualTime::untilNextTimer() const {
  std::optional<std::chrono::microseconds> earliest;
  for (const auto& entry : entries_) {
    if (!entry->cancelled && (!earliest || entry->due < *earliest)) earliest = entry->due;
  }
  if (!earliest) return std::nullopt;
  return std::chrono::duration_cast<milliseconds>(*earliest - now_);
}

}  // namespace gs::test
