/*
 * Passes a log event on while ServiceLogSender is registered; events that come earlier are not
 * queued here.
 */
#include "app/services/log_sender_output.h"

#include "app/services/service_log_sender.h"

namespace gs {

void LogSenderOutput::output(const OutputEvent& event) {
  auto& registry = Registry::instance();
  if (registry.isRegistered<ServiceLogSender>())
    registry.get<ServiceLogSender>()->addLog(event.origin);
}

}  // namespace gs
