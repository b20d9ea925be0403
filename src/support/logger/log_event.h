#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace gs {

enum class LogLevel { Trace, Debug, Info, Warning, Error, Fatal };

QString levelLabel(LogLevel level);

struct LogEvent {
  LogLevel level = LogLevel::Info;
  QString message;
  std::optional<QString> error;
  qint64 epochMicros = 0;  // creation time
};

// The formatted lines of one log event (always one line here) and the event itself.
struct OutputEvent {
  QStringList lines;
  LogEvent origin;

  QString text() const { return lines.join('\n'); }
};

// A destination of formatted log lines.
class LogOutput {
 public:
  virtual ~LogOutput() = default;
  virtual void output(const OutputEvent& event) = 0;
};

}  // namespace gs
