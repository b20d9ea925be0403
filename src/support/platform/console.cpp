/*
 * Tells whether standard output leads anywhere and writes lines to it, checking the flush as well
 * as the write, with separate Windows and POSIX versions of the platform calls.
 */
#include "support/platform/console.h"

#include <QLoggingCategory>

#include <cstdio>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

Q_LOGGING_CATEGORY(gsBootChannel, "gs.boot", QtInfoMsg)

namespace gs {

#ifdef Q_OS_WIN

bool Console::allocate() { return AllocConsole() != 0; }

bool Console::stdoutIsWritable() {
  const HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
  const DWORD type = GetFileType(handle);
  return type == FILE_TYPE_DISK || type == FILE_TYPE_CHAR || type == FILE_TYPE_PIPE;
}

void Console::debugPrint(const QString& line) { OutputDebugStringW(reinterpret_cast<LPCWSTR>((line + '\n').utf16())); }

#else

bool Console::allocate() { return false; }

bool Console::stdoutIsWritable() {
  struct stat info {};
  if (fstat(STDOUT_FILENO, &info) != 0) return false;
  // The null device counts too, as it is a character device.
  return S_ISREG(info.st_mode) || S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode) ||
         S_ISSOCK(info.st_mode);
}

void Console::debugPrint(const QString& line) { qCDebug(gsBootChannel).noquote() << line; }

#endif

bool Console::writeStdoutLine(const QString& line) {
  const QByteArray bytes = line.toUtf8() + '\n';
  const bool written = std::fwrite(bytes.constData(), 1, bytes.size(), stdout) == static_cast<size_t>(bytes.size());
  // fwrite may just fill the buffer, so an error can first show in the flush, which runs even
  // after a short write.
  return std::fflush(stdout) == 0 && written;
}

}  // namespace gs
