#include "child_process.h"
#include "test_env.h"

#include "support/logger/logger_tools.h"
#include "support/platform/paths.h"
#include "support/platform/regex_engine.h"
#include "support/registry/registry.h"
#include "support/settings/settings.h"

#include "support/app/uncaught_errors.h"

#include <QApplication>
#include <QDir>

#include <gtest/gtest.h>

namespace gs::test {
namespace {

// Every test starts with its own directories, an empty registry and unset settings.
class IsolationListener : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    for (const QString& dir : {testDocumentsDir(), testAppDataDir(), testAssetsDir()}) {
      QDir().mkpath(dir);
    }
    Paths::overrideDirectories(testDocumentsDir(), testAppDataDir(), testAssetsDir());
    Settings::instance().loadJson(nlohmann::json::object());
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    Registry::instance().reset();
    LoggerTools::hideLogsWithThisText().clear();
    QCoreApplication::processEvents();
  }
};

}  // namespace
}  // namespace gs::test

int main(int argc, char** argv) {
  gs::useThreadSafeRegexEngine();
  // Offscreen, unless the test's registration names a window system of its own.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Nothing a test does may touch the real user's folders.
  const QString home = QDir(gs::test::testRunDir()).filePath("home");
  QDir().mkpath(home);
  gs::test::isolateThisProcess(home);
  qunsetenv(gs::Settings::kPathVariable);

  gs::GuardedApplication app(argc, argv);
  QCoreApplication::setApplicationName("guest-screen-tests");
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new gs::test::IsolationListener);
  return RUN_ALL_TESTS();
}
