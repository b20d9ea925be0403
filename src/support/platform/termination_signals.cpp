#include "support/platform/termination_signals.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#endif

namespace gs {

#ifdef Q_OS_WIN

namespace {

QPointer<TerminationSignals>& receiver() {
  static QPointer<TerminationSignals> instance;
  return instance;
}

void requestEnd() {
  if (TerminationSignals* target = receiver().data()) {
    QMetaObject::invokeMethod(target, &TerminationSignals::requested, Qt::QueuedConnection);
  }
}

// Runs on a thread of its own that the system starts; a queued call hands the request over.
BOOL WINAPI onConsoleEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      requestEnd();
      return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      // The system ends the process as soon as this returns: holding the thread lets the orderly
      // shutdown end it first, within the time the system allows.
      requestEnd();
      Sleep(INFINITE);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
  receiver() = this;
  SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

TerminationSignals::~TerminationSignals() {
  SetConsoleCtrlHandler(onConsoleEvent, FALSE);
  receiver() = nullptr;
}

#else

namespace {

// The self-pipe: the handler only writes one byte, which is all a signal handler may safely do;
// the read end wakes the event loop.
int pipeEnds[2] = {-1, -1};

void onSignal(int) {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &byte, 1);
  errno = saved;
}

constexpr int kSignals[] = {SIGTERM, SIGINT};

}  // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
  if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
    qWarning("TerminationSignals: no self-pipe (errno %d); SIGTERM and SIGINT end the process "
             "without an orderly shutdown",
             errno);
    return;
  }
  notifier_ = std::make_unique<QSocketNotifier>(pipeEnds[0], QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, &TerminationSignals::drain);
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : kSignals) sigaction(signal, &action, nullptr);
}

TerminationSignals::~TerminationSignals() {
  for (int signal : kSignals) std::signal(signal, SIG_DFL);
  notifier_.reset();
  for (int& end : pipeEnds) {
    if (end >= 0) ::close(end);
    end = -1;
  }
}

void TerminationSignals::drain() {
  char bytes[16];
  while (::read(pipeEnds[0], bytes, sizeof bytes) > 0) {
  }
  emit requested();
}

#endif

}  // namespace gs
