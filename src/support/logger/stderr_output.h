#pragma once

#include "support/logger/log_event.h"

#include <cstdio>

namespace gs {

// Writes every formatted line to standard error, where a terminal or the journal shows it.
class StderrOutput : public LogOutput {
 public:
  explicit StderrOutput(std::FILE* stream = stderr) : stream_(stream) {}
  void output(const OutputEvent& event) override;

  // The deployment setting "log_to_stderr": on unless it says "false", "off" or "0". Windows
  // has no console to show it and keeps it off.
  static bool enabledBySettings();

 private:
  std::FILE* stream_;
};

}  // namespace gs
