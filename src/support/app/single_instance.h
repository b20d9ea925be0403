#pragma once

#include "support/timers/scheduler.h"

#include <QByteArray>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLocalSocket;

namespace gs {

// One running program per user: the first start holds a lock file and listens on a local socket
// only its user may open; a later start hands its message to it and ends. A lock left by a
// process that has ended does not count.
class SingleInstance : public QObject {
  Q_OBJECT

 public:
  // The largest message taken: a start payload is a few hundred bytes.
  static constexpr qsizetype kMaxMessageBytes = 64 * 1024;
  // How long a connected start may take to send its message.
  static constexpr milliseconds kReadLimit{5000};

  SingleInstance(const QString& lockFile, QString socketName);
  ~SingleInstance() override;

  // Takes the lock; false when a running process holds it (or it cannot be made, see error()).
  bool claim();
  // Listens for later starts, once the lock is held; false with the reason in error().
  bool listen();
  QString error() const { return error_; }
  const QString& socketName() const { return socketName_; }

  // Hands `message` to the process listening on `socketName` and waits until it confirms,
  // trying to connect again until `limit` (the first process may not listen yet). False with
  // the reason in `error`.
  static bool handOver(const QString& socketName, const QByteArray& message, milliseconds limit,
                       QString* error);

 signals:
  void received(const QByteArray& message);
  // A start whose message was not taken: too large, cut short or too slow.
  void rejected(const QString& reason);

 private:
  void accept(QLocalSocket* socket);

  QLockFile lock_;
  QString socketName_;
  QString error_;
  std::unique_ptr<QLocalServer> server_;
};

}  // namespace gs
