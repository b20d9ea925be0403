#pragma once

#include <QString>
#include <QStringList>

#include <chrono>

namespace gs::test {

// Whether this Windows program runs under Wine rather than on Windows itself.
bool runsUnderWine();

struct HostOutcome {
  int exitCode = -1;  // -1 when it did not start or end in time
  QString output;     // standard output and error together
};
// Runs a program of the machine the tests run on (the broker's tools). A Windows program under
// Wine cannot start Linux programs itself: where GS_HOST_RUNNER names the port of
// scripts/host-runner (with its token in GS_HOST_RUNNER_TOKEN), that runs it.
HostOutcome runOnHost(const QString& program, const QStringList& arguments,
                      std::chrono::seconds limit);

}  // namespace gs::test
