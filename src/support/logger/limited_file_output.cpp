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

void LimitedFileOutput::output(const OutputEvent& event) {
  if (auto* file = source()) file->append(event.text());
}

}  // namespace gs
