#pragma once

#include "support/logger/log_event.h"

#include <memory>
#include <vector>

namespace gs {

// Registers the support library's tools and the logger with the given extra log outputs.
void setupSupportDI(std::vector<std::shared_ptr<LogOutput>> additionalListLogOutput);

}  // namespace gs
