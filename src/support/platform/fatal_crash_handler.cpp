/*
 * Leaves a short report on disk when the process dies, for a later run to read with Report::parse.
 * install() stores the report path in a fixed buffer and hooks unhandled exceptions on Windows or
 * fatal signals elsewhere; the handler then writes a type line, a message line and the stack.
 * write() makes the same report on request, without ending the process. Both share the one path
 * buffer, so the last path stored is the one a crash uses.
 */
#include "support/platform/fatal_crash_handler.h"

#include <QFile>

#include <array>
#include <cstdio>
#include <cstring>

#ifdef Q_OS_WIN
#include <windows.h>
// dbghelp.h needs windows.h first
#include <dbghelp.h>
#else
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#endif

namespace gs::FatalCrashHandler {

namespace {

constexpr int kMaxFrames = 64;
// The path is copied here at install time: a crashing process must not allocate.
std::array<char, 4096> reportFile{};

bool keepPath(const QString& path) {
  const QByteArray encoded = QFile::encodeName(path);
  // 4095 bytes still fit; 4096 would leave no room for the closing zero byte, which the copy below
  // includes.
  if (encoded.size() >= static_cast<qsizetype>(reportFile.size())) return false;
  std::memcpy(reportFile.data(), encoded.constData(), static_cast<size_t>(encoded.size()) + 1);
  return true;
}

}  // namespace

Report Report::parse(const QByteArray& text) {
  const QStringList lines = QString::fromUtf8(text).split('\n');
  // value() returns an empty string for a missing line, so empty or cut-off text yields empty
  // fields, not a failure.
  return Report{lines.value(0).trimmed(), lines.value(1).trimmed(),
                lines.mid(2).join('\n').trimmed()};
}

#ifdef Q_OS_WIN

namespace {

void writeText(HANDLE file, const char* text) {
  DWORD written = 0;
  WriteFile(file, text, static_cast<DWORD>(std::strlen(text)), &written, nullptr);
}

// One "module!function+0xoffset" line per frame of the calling thread.
void writeStack(HANDLE file) {
  HANDLE process = GetCurrentProcess();
  SymInitialize(process, nullptr, TRUE);
  void* frames[kMaxFrames];
  const USHORT count = CaptureStackBackTrace(0, kMaxFrames, frames, nullptr);
  // SYMBOL_INFO ends in the start of the name, so room for the rest follows it in the same buffer.
  alignas(SYMBOL_INFO) char buffer[sizeof(SYMBOL_INFO) + MAX_SYM_NAME];
  auto* symbol = reinterpret_cast<SYMBOL_INFO*>(buffer);
  for (USHORT i = 0; i < count; ++i) {
    std::memset(buffer, 0, sizeof buffer);
    symbol->SizeOfStruct = sizeof(SYMBOL_INFO);
    symbol->MaxNameLen = MAX_SYM_NAME;
    DWORD64 offset = 0;
    char line[MAX_SYM_NAME + 64];
    const auto address = reinterpret_cast<DWORD64>(frames[i]);
    if (SymFromAddr(process, address, &offset, symbol)) {
      std::snprintf(line, sizeof line, "%s+0x%llx\n", symbol->Name,
                    static_cast<unsigned long long>(offset));
    } else {
      std::snprintf(line, sizeof line, "0x%llx\n", static_cast<unsigned long long>(address));
    }
    writeText(file, line);
  }
}

bool writeReport(const char* type, const char* message) {
  HANDLE file = CreateFileA(reportFile.data(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  writeText(file, type);
  writeText(file, "\n");
  writeText(file, message);
  writeText(file, "\n");
  writeStack(file);
  CloseHandle(file);
  return true;
}

LONG WINAPI onUnhandledException(EXCEPTION_POINTERS* info) {
  char message[96];
  std::snprintf(message, sizeof message, "The previous run ended on exception 0x%08lx",
                static_cast<unsigned long>(info->ExceptionRecord->ExceptionCode));
  writeReport("FatalException", message);
  // The search goes on to the system's default handling, which ends the process as usual.
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

void install(const QString& reportPath) {
  if (keepPath(reportPath)) SetUnhandledExceptionFilter(onUnhandledException);
}

bool write(const QString& reportPath, const QString& type, const QString& message) {
  // simplified() folds line feeds into spaces, so type and message take one line each, as
  // Report::parse expects.
  return keepPath(reportPath) && writeReport(type.simplified().toUtf8().constData(),
                                             message.simplified().toUtf8().constData());
}

#else

namespace {

void writeText(int fd, const char* text) {
  // write may take just part of the text, so the loop goes on from where it stopped and gives up
  // on an error.
  for (size_t left = std::strlen(text); left > 0;) {
    const ssize_t written = ::write(fd, text, left);
    if (written <= 0) return;
    text += written;
    left -= static_cast<size_t>(written);
  }
}

// Digits of a small positive number, without allocating.
void writeNumber(int fd, int value) {
  char digits[12];
  int length = 0;
  // Digits come out last first: 10 is stored as 0 then 1, and the loop below turns them round.
  // Running at least once prints 0 for zero.
  do {
    digits[length++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0 && length < 11);
  char text[12];
  for (int i = 0; i < length; ++i) text[i] = digits[length - 1 - i];
  text[length] = '\0';
  writeText(fd, text);
}

// backtrace and backtrace_symbols_fd allocate nothing once libgcc is loaded, which the first
// call does: install() makes it before any crash.
void writeStack(int fd) {
  void* frames[kMaxFrames];
  const int count = backtrace(frames, kMaxFrames);
  backtrace_symbols_fd(frames, count, fd);
}

int openReport() { return ::open(reportFile.data(), O_WRONLY | O_CREAT | O_TRUNC, 0600); }

extern "C" void onFatalSignal(int signal) {
  const int fd = openReport();
  if (fd >= 0) {
    writeText(fd, "FatalSignal\nThe previous run ended on signal ");
    writeNumber(fd, signal);
    writeText(fd, "\n");
    writeStack(fd);
    ::close(fd);
  }
  // The default action is restored before raising again; the signal is blocked while the handler
  // runs and ends the process on return. Left in place, the handler would be entered again.
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// A stack overflow leaves no room for the handler on the thread's own stack.
void useAlternateStack() {
  // Static, since the system keeps using this memory after the function returns.
  static std::array<char, 64 * 1024> stack;
  stack_t alternate{};
  alternate.ss_sp = stack.data();
  alternate.ss_size = stack.size();
  sigaltstack(&alternate, nullptr);
}

}  // namespace

void install(const QString& reportPath) {
  if (!keepPath(reportPath)) return;
  void* warmUp[1];
  backtrace(warmUp, 1);
  useAlternateStack();
  struct sigaction action {};
  action.sa_handler = onFatalSignal;
  // Without SA_ONSTACK the handler would run on the overflowing stack, and the alternate one would
  // go unused.
  action.sa_flags = SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) sigaction(signal, &action, nullptr);
}

bool write(const QString& reportPath, const QString& type, const QString& message) {
  if (!keepPath(reportPath)) return false;
  const int fd = openReport();
  if (fd < 0) return false;
  writeText(fd, (type.simplified() + '\n' + message.simplified() + '\n').toUtf8().constData());
  writeStack(fd);
  ::close(fd);
  return true;
}

#endif

}  // namespace gs::FatalCrashHandler
