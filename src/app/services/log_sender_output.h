#pragma once

#include "support/logger/log_event.h"

namespace gs {

// Hands every log event to ServiceLogSender once that is registered.
class LogSenderOutput : public LogOutput {
 public:
  void output(const OutputEvent& event) override;
};

}  // namespace gs
