#pragma once

#include "support/logger/log_event.h"

namespace gs {

// "2024-05-01 12:34:56.789[123] [I] message[  ERROR: error]" in local time; the microsecond
// digits appear only when they are not zero.
class SupportPrinter {
 public:
  static QString timestamp(qint64 epochMicros);
  static QStringList format(const LogEvent& event);
};

}  // namespace gs
