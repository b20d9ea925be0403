/*
 * Holds recent log events in memory, oldest first, and hands them out as a copy.
 */
#include "support/logger/limited_console_output.h"

namespace gs {

void LimitedConsoleOutput::output(const OutputEvent& event) {
  events_.push_back(event);
  if (events_.size() > kLimit) {
    // Event 1001 trims to 900, so trimming runs once in 101 events afterwards.
    const auto keep = static_cast<std::size_t>(kLimit * (1.0 - kTrimRatio));
    events_.erase(events_.begin(), events_.end() - static_cast<std::ptrdiff_t>(keep));
  }
}

std::vector<OutputEvent> LimitedConsoleOutput::getCash() const {
  return {events_.begin(), events_.end()};
}

}  // namespace gs
