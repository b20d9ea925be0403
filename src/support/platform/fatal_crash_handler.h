#pragma once

#include <QString>

namespace gs::FatalCrashHandler {

// A crash report file: a type line, a message line, then the crashing thread's stack, one
// symbolised frame per line.
struct Report {
  QString type;
  QString message;
  QString stack;

  static Report parse(const QByteArray& text);
};

// Arms the handler for fatal signals (Windows: unhandled structured exceptions): it writes a
// report to `reportPath` and lets the process end as it would have.
void install(const QString& reportPath);

// Writes a report of `type` and `message` with the calling thread's stack to `reportPath`, for
// an error the process cannot survive. False when the file could not be written.
bool write(const QString& reportPath, const QString& type, const QString& message);

}  // namespace gs::FatalCrashHandler
