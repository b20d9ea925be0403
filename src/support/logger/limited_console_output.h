#pragma once

#include "support/logger/log_event.h"

#include <deque>
#include <vector>

namespace gs {

// In-memory history for the log viewer: past 1000 entries the oldest are dropped down to 900.
class LimitedConsoleOutput : public LogOutput {
 public:
  static constexpr std::size_t kLimit = 1000;
  static constexpr double kTrimRatio = 0.1;

  void output(const OutputEvent& event) override;
  std::vector<OutputEvent> getCash() const;

 private:
  std::deque<OutputEvent> events_;
};

}  // namespace gs
