/*
 * Ignores SIGPIPE process-wide, so writing to a broken pipe returns an error.
 */
#include "support/platform/broken_pipe.h"

#include <QtGlobal>

#ifndef Q_OS_WIN
#include <csignal>
#endif

namespace gs {

void ignoreBrokenPipes() {
#ifndef Q_OS_WIN
  std::signal(SIGPIPE, SIG_IGN);
#endif
}

}  // namespace gs
