/*
 * Keeps the refused contexts that could form one run and confirms a step once that run is long
 * enough in both count and time. A context that does not fit starts a new run as its first entry.
 */
#include "app/services/pos_clock_step.h"

#include <cstdlib>

namespace gs {

using std::chrono::duration_cast;
using std::chrono::milliseconds;

bool PosClockStep::confirmsStep(const QDateTime& created, std::chrono::microseconds arrival) {
  const Refused refused{created, arrival};
  if (!extendsRun(refused)) run_.clear();
  run_.push_back(refused);
  const bool confirmed = static_cast<int>(run_.size()) >= kRunLength &&
                         arrival - run_.front().arrival >= kMinRunSpan;
  if (confirmed) run_.clear();
  return confirmed;
}

bool PosClockStep::extendsRun(const Refused& refused) const {
  if (run_.empty() || refused.created <= run_.back().created) return false;
  const Refused& first = run_.front();
  // Both spans start at the run's first entry, so small drifts cannot add up: created 3000 ms and
  // arrived 4500 ms later differ by 1500, within kMaxDrift.
  const qint64 createdSpan = first.created.msecsTo(refused.created);
  const qint64 arrivalSpan = duration_cast<milliseconds>(refused.arrival - first.arrival).count();
  return std::llabs(createdSpan - arrivalSpan) <= kMaxDrift.count();
}

}  // namespace gs
