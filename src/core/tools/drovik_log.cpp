/*
 * Routes the design library's log lines to the registered logger, or to standard error while there
 * is none. The print functions bypass the logger and write to standard output.
 */
#include "core/tools/drovik_log.h"

#include "support/logger/log.h"
#include "support/logger/logger.h"
#include "support/logger/logger_tools.h"
#include "support/logger/support_printer.h"
#include "support/platform/console.h"
#include "support/registry/registry.h"
#include "support/timers/clock.h"

#include <cstdio>

namespace gs {

namespace {

void write(LogLevel level, const QString& line, const std::optional<QString>& error) {
  auto& registry = Registry::instance();
  // Tested on each call, so lines move to the logger as soon as it is registered.
  if (registry.isRegistered<Logger>()) {
    registry.get<Logger>()->log(level, line, error);
    return;
  }
  // Before the logger exists the line still reaches the console.
  const LogEvent event{level, line, error, clock().epochMicros()};
  std::fprintf(stderr, "%s\n", qPrintable(SupportPrinter::format(event).join('\n')));
}

}  // namespace

void drovikLogInfo(const QString& line) { write(LogLevel::Info, line, std::nullopt); }

void drovikLogError(const QString& line, const std::optional<QString>& error) {
  write(LogLevel::Error, line, error);
}

// Only the message goes through modifyLogMessage(); the caller prefix is added around the result.
void drovikLogWarning(const QString& message, SourceLocation where) {
  write(LogLevel::Warning,
        '[' + callerName(where.function_name()) + "] " + LoggerTools::modifyLogMessage(message),
        std::nullopt);
}

void drovikPrint(const QString& text) { consolePrint(QStringLiteral("[DROVIK SDK] ") + text); }

void consolePrint(const QString& text) { Console().writeStdoutLine(text); }

}  // namespace gs
