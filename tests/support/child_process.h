#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <vector>

namespace gs::test {

// The environment of a program a test starts: on the given window system, with every per-user
// folder (the XDG ones, and the profile folders Windows derives its known folders from) under
// `home`.
QProcessEnvironment isolatedEnvironment(const QString& home, const char* qpaPlatform = "offscreen");
// Points this process's own per-user folders under `home`.
void isolateThisProcess(const QString& home);
// Where a program so isolated keeps its settings and its per-user data (guest-screen/ below it):
// the same folder on every platform.
QString localDataDir(const QString& home);

// The ways a user's session asks a running display to end, as the platform has them.
struct EndRequest {
  const char* name;
  bool (*send)(const QProcess& process);
  // The window system the program must run on for the request to reach it.
  const char* qpaPlatform;
};
std::vector<EndRequest> endRequests();
// The platform's usual request: SIGTERM, or closing the window on Windows.
EndRequest usualEndRequest();

}  // namespace gs::test
