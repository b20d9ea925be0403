#pragma once

#include <QObject>

#include <memory>

class QSocketNotifier;

namespace gs {

// Turns the requests to end the process (SIGTERM and SIGINT; on Windows the console's Ctrl+C,
// Ctrl+Break and close events) into the signal `requested`, delivered on the thread that made
// this object, where the program can shut down in order. One instance per process.
class TerminationSignals : public QObject {
  Q_OBJECT

 public:
  explicit TerminationSignals(QObject* parent = nullptr);
  ~TerminationSignals() override;

 signals:
  void requested();

 private:
#ifndef Q_OS_WIN
  void drain();

  std::unique_ptr<QSocketNotifier> notifier_;
#endif
};

}  // namespace gs
