/*
 * Turns a log event into one text line: local time, level label, message and, if present, the
 * error.
 */
#include "support/logger/support_printer.h"

#include <QDateTime>

namespace gs {

QString levelLabel(LogLevel level) {
  switch (level) {
    case LogLevel::Trace: return QStringLiteral("[T]");
    case LogLevel::Debug: return QStringLiteral("[D]");
    case LogLevel::Info: return QStringLiteral("[I]");
    case LogLevel::Warning: return QStringLiteral("[W]");
    case LogLevel::Error: return QStringLiteral("[E]");
    case LogLevel::Fatal: return QStringLiteral("[FATAL]");
  }
  // Reached by a value outside the enum, and yields an empty label.
  return {};
}

QString SupportPrinter::timestamp(qint64 epochMicros) {
  // 1714566896789123 splits into 1714566896789 ms and 123 µs, printed as .789123; a remainder of 7
  // is padded to 007 so the digits keep their place.
  const qint64 millis = epochMicros / 1000;
  const qint64 micros = epochMicros % 1000;
  QString text = QDateTime::fromMSecsSinceEpoch(millis).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
  if (micros != 0) text += QStringLiteral("%1").arg(micros, 3, 10, QLatin1Char('0'));
  return text;
}

QStringList SupportPrinter::format(const LogEvent& event) {
  QString line = timestamp(event.epochMicros) + ' ' + levelLabel(event.level) + ' ' + event.message;
  if (event.error) line += QStringLiteral("  ERROR: ") + *event.error;
  return {line};
}

}  // namespace gs
