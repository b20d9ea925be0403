#include "support/logger/limited_file_output.h"

#include <cstdio>

namespace gs {

LimitedFileOutput::LimitedFileOutput(QString path) : path_(std::move(path)) {}

FileSource* LimitedFileOutput::source() {
  if (!openAttempted_) {
    openAttempted_ = true;
    FileSource candidate(path_);
    QString error;
    if (candidate.open(&error)) {
      source_ = std::move(candidate);
    } else {
      std::fprintf(stderr, "Error while wait for file %s\n", qPrintable(error));
    }
  }
  return source_ ? &*source_ : nullptr;
}

// A file that cannot be trimmed would grow with every line and be read whole again on each.
void LimitedFileOutput::output(const OutputEvent& event) {
  if (stopped_) return;
  auto* file = source();
  if (!file || file->append(event.text())) return;
  stopped_ = true;
  std::fprintf(stderr,
               "Log file %s cannot be trimmed; file logging stops until the next start or until "
               "it is switched on again\n",
               qPrintable(file->path()));
}

}  // namespace gs
