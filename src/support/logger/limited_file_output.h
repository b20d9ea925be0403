#pragma once

#include "support/logger/file_source.h"
#include "support/logger/log_event.h"

#include <optional>

namespace gs {

// Appends every event to the rotating log file. Writes run on the UI thread one at a time,
// in event order; a file that cannot be opened turns the output into a no-op, and so does a
// failed rotation, until the output is made again (the next start, or the switch turned again).
class LimitedFileOutput : public LogOutput {
 public:
  explicit LimitedFileOutput(QString path = FileSource::defaultPath());
  void output(const OutputEvent& event) override;
  // The opened file, or none when opening failed.
  FileSource* source();

 private:
  QString path_;
  bool openAttempted_ = false;
  bool stopped_ = false;
  std::optional<FileSource> source_;
};

}  // namespace gs
