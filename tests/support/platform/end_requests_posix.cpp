/*
 * Asks a child process to end by SIGTERM or SIGINT; success means kill() accepted the signal, not
 * that the process exited.
 */
#include "child_process.h"

#include <csignal>

namespace gs::test {

namespace {

template <int Signal>
bool sendSignal(const QProcess& process) {
  return ::kill(static_cast<pid_t>(process.processId()), Signal) == 0;
}

}  // namespace

std::vector<EndRequest> endRequests() {
  return {{"SIGTERM", sendSignal<SIGTERM>, "offscreen"},
          {"SIGINT", sendSignal<SIGINT>, "offscreen"}};
}

}  // namespace gs::test
