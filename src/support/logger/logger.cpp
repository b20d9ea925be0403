/*
 * Stamps each message with the clock's current microseconds, then gives the same formatted lines
 * and event to the outputs in turn.
 */
#include "support/logger/logger.h"

#include "support/logger/support_printer.h"
#include "support/timers/clock.h"

namespace gs {

Logger::Logger(std::vector<std::shared_ptr<LogOutput>> outputs) : outputs_(std::move(outputs)) {}

void Logger::log(LogLevel level, const QString& message, const std::optional<QString>& error) {
  LogEvent event{level, message, error, clock().epochMicros()};
  // Braces evaluate left to right, so the formatting reads the event before it is moved.
  const OutputEvent out{SupportPrinter::format(event), std::move(event)};
  for (const auto& output : outputs_) output->output(out);
}

}  // namespace gs
