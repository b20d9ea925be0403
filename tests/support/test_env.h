#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <functional>
#include <ostream>

// Readable QString values in test failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace gs::test {

// Spins the real event loop until `predicate` holds or `timeout` of real time has passed.
// For waiting on real I/O (sockets, processes); timing rules use VirtualTime instead.
bool runUntil(const std::function<bool()>& predicate,
              std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Runs a task to completion on the real event loop and returns its value (rethrows its error).
template <class T>
T runTask(QCoro::Task<T> task, std::chrono::milliseconds timeout = std::chrono::seconds(10));

// The run's temporary folder, removed when the program ends.
QString testRunDir();
// This test's own temporary directories (fresh for every test).
QString testDocumentsDir();
QString testAppDataDir();
QString testAssetsDir();
// The repository's tests/fixtures folder.
QString fixturePath(const QString& name);
// A file of the repository's shipped assets folder.
QString shippedAssetPath(const QString& name);

}  // namespace gs::test

#include "test_env_impl.h"
