// The Startup entry's program on Windows: starts the display beside it and starts it again five
// seconds after it ends with an error or a crash, as the Linux autostart entry's shell loop
// does. An orderly end (exit status 0) ends the loop too. No window of its own.
#include <windows.h>

#include <string>

namespace {

constexpr DWORD kRestartDelayMs = 5000;

std::wstring displayProgram() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  return path.substr(0, path.find_last_of(L'\\') + 1) + L"guest-screen.exe";
}

// The display's exit status, or none when it could not be started.
bool runOnce(const std::wstring& program, DWORD& status) {
  std::wstring commandLine = L'"' + program + L'"';
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &process)) {
    return false;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const std::wstring program = displayProgram();
  if (program.empty()) return 1;
  for (;;) {
    DWORD status = 1;
    if (runOnce(program, status) && status == 0) return 0;
    Sleep(kRestartDelayMs);
  }
}
