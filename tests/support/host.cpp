/*
 * Runs a program to its end and returns its exit code and output, by one of two ways with the same
 * result type. Without a runner port in the environment the program is a direct child process.
 * With one, a JSON line goes out over a loopback socket and a JSON line comes back. Both ways
 * block the caller.
 */
#include "host.h"

#include "child_process.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpSocket>

namespace gs::test {

namespace {

int milliseconds(std::chrono::seconds limit) {
  return static_cast<int>(std::chrono::milliseconds(limit).count());
}

HostOutcome runHere(const QString& program, const QStringList& arguments,
                    std::chrono::seconds limit) {
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(program, arguments, kReadLines);
  if (!process.waitForFinished(milliseconds(limit))) {
    process.kill();
    // Waits again after the kill so that the process has really ended before its status and
    // remaining output are read.
    process.waitForFinished();
  }
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          QString::fromUtf8(process.readAll())};
}

HostOutcome runThroughRunner(quint16 port, const QString& program, const QStringList& arguments,
                             std::chrono::seconds limit) {
  QTcpSocket socket;
  socket.connectToHost(QStringLiteral("127.0.0.1"), port);
  if (!socket.waitForConnected(5000)) return {-1, "host-runner: " + socket.errorString()};
  const QJsonObject request{{"token", qEnvironmentVariable("GS_HOST_RUNNER_TOKEN")},
                            {"program", program},
                            {"args", QJsonArray::fromStringList(arguments)},
                            {"seconds", static_cast<qint64>(limit.count())}};
  socket.write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
  // The runner gives up on the program at the limit; its answer follows.
  const int wait = milliseconds(limit) + 10000;
  // An answer may arrive in pieces, so this waits for a whole line. It also ends on a timeout or a
  // closed connection; a line cut short then fails to parse and counts as no answer.
  while (!socket.canReadLine() && socket.waitForReadyRead(wait)) {
  }
  const QJsonObject answer = QJsonDocument::fromJson(socket.readLine()).object();
  if (!answer.contains("exit")) return {-1, "host-runner: no answer"};
  return {answer.value("exit").toInt(-1), answer.value("output").toString()};
}

}  // namespace

HostOutcome runOnHost(const QString& program, const QStringList& arguments,
                      std::chrono::seconds limit) {
  bool isPort = false;
  // An unset variable, or a value that does not fit a port such as "70000", leaves `isPort` false
  // and the program runs here.
  const quint16 port = qEnvironmentVariable("GS_HOST_RUNNER").toUShort(&isPort);
  return isPort ? runThroughRunner(port, program, arguments, limit)
                : runHere(program, arguments, limit);
}

}  // namespace gs::test
