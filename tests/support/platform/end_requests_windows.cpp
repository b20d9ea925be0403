/*
 * Asks a child process to end through its visible top-level windows, by a close message or by the
 * log-off pair. Both ways first enumerate the top-level windows and keep those whose owner has the
 * child's process id, and both return false when there was no window to ask.
 */
#include "child_process.h"

#include <windows.h>

namespace gs::test {

namespace {

struct Search {
  DWORD processId;
  std::vector<HWND> windows;
};

BOOL CALLBACK collect(HWND window, LPARAM context) {
  auto* search = reinterpret_cast<Search*>(context);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == search->processId && IsWindowVisible(window)) search->windows.push_back(window);
  // TRUE continues the enumeration, as one process can own several windows.
  return TRUE;
}

std::vector<HWND> topLevelWindows(const QProcess& process) {
  Search search{static_cast<DWORD>(process.processId()), {}};
  EnumWindows(collect, reinterpret_cast<LPARAM>(&search));
  return search.windows;
}

bool closeWindow(const QProcess& process) {
  const std::vector<HWND> windows = topLevelWindows(process);
  // Posting returns at once, without waiting for the window to react.
  for (HWND window : windows) PostMessageW(window, WM_CLOSE, 0, 0);
  return !windows.empty();
}

// What the session manager sends when the user logs off: the question, then the answer.
bool logOff(const QProcess& process) {
  const std::vector<HWND> windows = topLevelWindows(process);
  for (HWND window : windows) {
    DWORD_PTR answer = 0;
    // Sending waits for the window to handle the message, up to 5000 ms, or less if it hangs.
    SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000,
                        &answer);
    SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000,
                        &answer);
  }
  return !windows.empty();
}

}  // namespace

std::vector<EndRequest> endRequests() {
  // Offscreen windows have no handle to send a message to.
  return {{"window closed", closeWindow, "windows"}, {"log-off", logOff, "windows"}};
}

}  // namespace gs::test
