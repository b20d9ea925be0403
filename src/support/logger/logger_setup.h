#pragma once

#include "support/logger/log_event.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <vector>

namespace gs {

// (Re)creates the logger in the registry: history, the file when `file` is set, then the
// additional outputs. The additional outputs given once are kept for later re-registrations
// so that log shipping never stops silently.
void registerLogger(bool file, std::vector<std::shared_ptr<LogOutput>> additionalListLogOutput = {});

// Switches the file output on or off and replays the recent history into the new logger.
QCoro::Task<> updateLogger(bool file);

}  // namespace gs
