#pragma once

#include "app/models/payload_data.h"

namespace gs {

// The start payload in force: as issued by the payloads service, or from the command line
// (then secondsLeft is 1). The program stores secondsLeft but takes no decision on it.
struct RootPayload {
  qint64 secondsLeft = 0;
  PayloadData payload;

  // "seconds_left" (a number, the fraction cut off) and "payload" are required.
  static RootPayload fromJson(const Json& json);
  Json toJson() const;
};

}  // namespace gs
