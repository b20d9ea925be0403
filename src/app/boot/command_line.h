#pragma once

#include "support/app/program_help.h"

#include <QStringList>

#include <optional>

namespace gs {

// The display's command line: options first, then the start payload, one JSON object that the
// POS plug-in's shell may have split at its blanks. Nothing from the payload's first piece on
// is read as an option, so a piece such as "-5}" stays part of it.
class DisplayCommandLine {
 public:
  struct Outcome {
    QStringList payload;          // the payload's pieces, to be joined by the boot sequence
    std::optional<int> exitCode;  // set: the answer or the error is printed, do not start
  };

  // The environment variables the display reads.
  static const QList<EnvironmentVariable>& environment();

  // Answers --help and --version before anything touches the window system, so both work
  // without a display. The exit code when it answered.
  static std::optional<int> answerEarly(int argc, char** argv);
  // Reads the arguments (the program's name first) as the GUI application left them.
  static Outcome read(const QStringList& arguments);
};

}  // namespace gs
