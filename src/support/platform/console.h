#pragma once

#include <QString>

namespace gs {

// The process console: standard output and the platform's debug print channel (the debugger
// output on Windows; elsewhere the "gs.boot" logging category, off unless enabled with
// QT_LOGGING_RULES). Virtual so that tests can watch what the boot log does with it.
class Console {
 public:
  virtual ~Console() = default;
  // Gives the process a console window where the platform has such a thing (Windows).
  virtual bool allocate();
  // Whether standard output leads somewhere: a file, a character device or a pipe.
  virtual bool stdoutIsWritable();
  // Writes one line to standard output; false when the write failed.
  virtual bool writeStdoutLine(const QString& line);
  virtual void debugPrint(const QString& line);
};

}  // namespace gs
