/*
 * Derives each test's folders from the name of the running test, below one temporary folder for
 * the run, and pumps the event loop while waiting. The path functions create no test folders
 * themselves.
 */
#include "test_env.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace gs::test {

namespace {

QString currentTestDir() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const QString name =
      info ? QString::fromUtf8(info->test_suite_name()) + '.' + QString::fromUtf8(info->name())
           : QStringLiteral("global");
  // Parameterized names contain slashes: "A/B.C/0" becomes "A_B.C_0", one folder instead of nested
  // ones.
  return QDir(testRunDir()).filePath(QString(name).replace('/', '_'));
}

}  // namespace

QString testRunDir() {
  static QTemporaryDir dir;
  return dir.path();
}

bool runUntil(const std::function<bool()>& predicate, std::chrono::milliseconds timeout) {
  QElapsedTimer elapsed;
  elapsed.start();
  // The predicate comes before the clock, so one that already holds succeeds even with a zero
  // timeout.
  while (!predicate()) {
    if (elapsed.elapsed() > timeout.count()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

QString testDocumentsDir() { return currentTestDir() + "/documents"; }
QString testAppDataDir() { return currentTestDir() + "/appdata"; }
QString testAssetsDir() { return currentTestDir() + "/assets"; }

}  // namespace gs::test
