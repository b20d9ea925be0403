#pragma once

#include <QDateTime>

#include <chrono>
#include <vector>

namespace gs {

// Tells a POS clock set back (an NTP step) from a late message. After a step every context is
// older than the last one applied, so each is refused; a late or redelivered message is refused
// too and must stay so. What only a step produces: several refused contexts in a row, each newer
// than the one before, whose creation times advance as this display's own steady clock does,
// over a few seconds. Such a run makes its last context the new base.
class PosClockStep {
 public:
  static constexpr int kRunLength = 3;
  // Shorter than that, the run may be a burst redelivered at once.
  static constexpr std::chrono::milliseconds kMinRunSpan{2000};
  // How far the creation times of a run may stray from the steady clock.
  static constexpr std::chrono::milliseconds kMaxDrift{2000};

  // Notes a context refused as too old, created at `created` and arriving at `arrival` on the
  // steady clock; true when it completes a run, and is to be applied as the new base.
  bool confirmsStep(const QDateTime& created, std::chrono::microseconds arrival);
  // A context was applied: the run, if any, was not a step.
  void reset() { run_.clear(); }

 private:
  struct Refused {
    QDateTime created;
    std::chrono::microseconds arrival;
  };
  bool extendsRun(const Refused& refused) const;

  std::vector<Refused> run_;
};

}  // namespace gs
