#pragma once

namespace gs {

// Makes a write to a pipe whose reader has gone (a launcher that read the display's output and
// ended) a failed write instead of the end of the process. Nothing to do on Windows, where such
// a write only fails.
void ignoreBrokenPipes();

}  // namespace gs
