#include "app/services/service_payloads.h"
#include "core/services/service_drovik_debug.h"
#include "fake_backend.h"
#include "support/logger/file_source.h"
#include "support/storage/prefs_store.h"
#include "child_process.h"
#include "test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>


namespace gs {
namespace {

// The real program, started as the POS plug-in starts it, with its boot log on a pipe.
class BootProcess : public ::testing::Test {
 protected:
  // The shipped program, or with a fault the build for tests, which alone has the faults.
  void start(const QStringList& args, const QString& fault = {}) {
    startProgram(fault.isEmpty() ? GS_GUEST_SCREEN_BINARY : GS_GUEST_SCREEN_FAULTS_BINARY, args, fault);
  }
  void startProgram(const char* program, const QStringList& args, const QString& fault) {
    auto env = test::isolatedEnvironment(test::testAppDataDir(), qpaPlatform);
    env.remove("GUEST_SCREEN_SETTINGS");
    if (!fault.isEmpty()) env.insert("GS_TEST_FAULT", fault);
    process.setProcessEnvironment(env);
    process.start(program, args, test::kReadLines);
    ASSERT_TRUE(process.waitForStarted());
  }
  // The boot log lines without their "[BOOT +<ms>ms] " stamps; `stamps` gets those.
  QStringList bootLines(QList<qint64>* stamps = nullptr) {
    output += process.readAllStandardOutput();
    QStringList lines;
    static const QRegularExpression prefix(R"(^\[BOOT \+(\d+)ms\] )");
    for (const QString& line : QString::fromUtf8(output).split('\n')) {
      const QRegularExpressionMatch stamp = prefix.match(line);
      if (!stamp.hasMatch()) continue;
      lines << QString(line).remove(prefix);
      if (stamps) *stamps << stamp.captured(1).toLongLong();
    }
    return lines;
  }
  void stop() {
    process.kill();
    process.waitForFinished();
    output.clear();
  }
  // The key-value store's file, where the program keeps it under the test's home.
  static QString storeFile() {
    return test::localDataDir(test::testAppDataDir()) + "/guest-screen/shared_preferences.json";
  }
  static QJsonValue storedValue(const QString& key) {
    QFile file(storeFile());
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(file.readAll()).object().value(key);
  }
  void TearDown() override { stop(); }

  QProcess process;
  const char* qpaPlatform = "offscreen";
  QByteArray output;
};

TEST_F(BootProcess, RunsEveryStepInOrderAndStaysUp) {
  start({});
  ASSERT_TRUE(test::runUntil([&] { return bootLines().contains("App.start COMPLETE"); }));
  const QStringList lines = bootLines();
  const QStringList expectedSteps{
      "init", "register_config", "widgets_binding", "setupDI", "package_info", "error_handlers",
      "device_ui_flags", "app_support_init", "log_version", "fullscreen_ensure_initialized",
      "fullscreen_set_true", "progress_dialog_provider", "translate_init", "build_config_init",
      "assets_init", "figma_init", "auth_init", "device_init", "device_get_name", "payloads_init",
      "terminals_init", "app_context_init", "connection_health_init", "debug_flags", "cache_manager",
      "parse_payload", "crash_reporter_init_and_runApp"};
  EXPECT_EQ(lines.filter(QRegularExpression("^STEP_BEGIN ")).replaceInStrings("STEP_BEGIN ", ""),
            expectedSteps);
  EXPECT_EQ(lines.first(), "BOOT_START");
  EXPECT_EQ(lines[1], "App.start BEGIN args=[] debug=false test=false");
  EXPECT_TRUE(lines.contains("App.init COMPLETE"));
  EXPECT_TRUE(lines.filter("STEP_FAIL").isEmpty()) << lines.filter("STEP_FAIL").join('\n').toStdString();

  test::runUntil([] { return false; }, std::chrono::milliseconds(500));
  EXPECT_EQ(process.state(), QProcess::Running);
}

// Every step, the outer "init" included, reports the time between its own begin and end lines.
TEST_F(BootProcess, EveryStepDurationMatchesItsBeginAndEndLines) {
  start({});
  ASSERT_TRUE(test::runUntil([&] { return bootLines().contains("App.start COMPLETE"); }));
  QList<qint64> stamps;
  const QStringList lines = bootLines(&stamps);
  static const QRegularExpression ended(R"(^STEP_(?:OK|FAIL) (\S+) took=(-?\d+)ms)");
  QMap<QString, qint64> begun;
  int checked = 0;
  for (int i = 0; i < lines.size(); ++i) {
    if (lines[i].startsWith("STEP_BEGIN ")) begun[lines[i].mid(11)] = stamps[i];
    const QRegularExpressionMatch end = ended.match(lines[i]);
    if (!end.hasMatch()) continue;
    SCOPED_TRACE(lines[i].toStdString());
    ASSERT_TRUE(begun.contains(end.captured(1)));
    const qint64 took = end.captured(2).toLongLong();
    const qint64 between = stamps[i] - begun[end.captured(1)];
    EXPECT_GE(took, 0);
    EXPECT_LE(std::abs(took - between), 1) << "lines " << between << " ms apart";
    ++checked;
  }
  EXPECT_EQ(checked, begun.size());
  EXPECT_TRUE(begun.contains("init"));
}

// The boot faults exist only in the build for tests: the shipped program ignores the variable.
TEST_F(BootProcess, TheShippedProgramHasNoTestFaults) {
  startProgram(GS_GUEST_SCREEN_BINARY, {}, "throw:error_handlers");
  ASSERT_TRUE(test::runUntil([&] { return bootLines().contains("App.start COMPLETE"); }))
      << bootLines().join('\n').toStdString();
  EXPECT_TRUE(bootLines().filter("FATAL").isEmpty());
  EXPECT_EQ(bootLines().filter(QRegularExpression("^STEP_OK error_handlers took=")).size(), 1);
}

// A request to end the process runs the orderly shutdown: the services are disposed, the health
// monitor writes its last summary, and the process exits with success.
TEST_F(BootProcess, EndRequestsEndTheProcessInOrder) {
  for (const test::EndRequest& request : test::endRequests()) {
    SCOPED_TRACE(request.name);
    output.clear();
    qpaPlatform = request.qpaPlatform;
    start({});
    ASSERT_TRUE(test::runUntil([&] { return bootLines().contains("App.start COMPLETE"); }));
    // A window is there to close a moment after the start-up's last line.
    ASSERT_TRUE(test::runUntil([&] { return request.send(process); }));
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_EQ(bootLines().filter(QRegularExpression("^App\\.shutdown COMPLETE took=\\d+ms$")).size(), 1)
        << bootLines().join('\n').toStdString();
    EXPECT_TRUE(QString::fromUtf8(process.readAllStandardError()).contains("Сводка состояния подключения"));
  }
}

TEST_F(BootProcess, APayloadSplitOverArgumentsIsStoredAndAMalformedOneKeepsIt) {
  // The POS plug-in's shell splits the object at its blanks.
  const QString payload = QString::fromStdString(test::FakeBackend::samplePayloadData().dump(1));
  start(payload.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts));
  ASSERT_TRUE(test::runUntil([&] { return bootLines().contains("App.start COMPLETE"); }));
  EXPECT_EQ(bootLines().filter(QRegularExpression("^STEP_OK apply_start_payload took=")).size(), 1);
  stop();
  const QJsonValue stored = storedValue(ServicePayloads::keyPayload);
  ASSERT_TRUE(stored.isString());

  start({"{\"terminal_id\":", "broken"});
  ASSERT_TRUE(test::runUntil([&] { return bootLines().contains("App.start COMPLETE"); }));
  EXPECT_TRUE(bootLines().filter("apply_start_payload").isEmpty());
  stop();
  EXPECT_EQ(storedValue(ServicePayloads::keyPayload), stored);
}

TEST_F(BootProcess, AHangingStepFailsAtItsLimitAndStartUpGoesOn) {
  start({}, "hang:fullscreen_set_true");
  ASSERT_TRUE(test::runUntil([&] { return bootLines().contains("App.start COMPLETE"); }, std::chrono::seconds(20)));
  const QStringList lines = bootLines();
  const int failed = lines.indexOf(QRegularExpression(
      R"(^STEP_FAIL fullscreen_set_true took=(\d+)ms error=Boot step timed out: fullscreen_set_true$)"));
  ASSERT_GE(failed, 0) << lines.join('\n').toStdString();
  const int took = QRegularExpression(R"(took=(\d+)ms)").match(lines[failed]).captured(1).toInt();
  EXPECT_GE(took, 5000);
  EXPECT_LT(took, 6000);
  const int continued = lines.indexOf("STEP_CONTINUE_AFTER_ERROR fullscreen_set_true");
  EXPECT_GT(continued, failed);
  EXPECT_GT(lines.indexOf("STEP_BEGIN progress_dialog_provider"), continued);
}

TEST_F(BootProcess, AFatalStepEndsStartUpWithTheTwoFatalLinesAndAFailureExit) {
  start({}, "throw:error_handlers");
  ASSERT_TRUE(process.waitForFinished(20000));
  const QStringList lines = bootLines();
  EXPECT_EQ(lines.filter(QRegularExpression("^App\\.start FATAL error=.*test fault in error_handlers")).size(), 1)
      << lines.join('\n').toStdString();
  EXPECT_EQ(lines.filter(QRegularExpression("^App\\.start FATAL stack=")).size(), 1);
  EXPECT_FALSE(lines.contains("App.start COMPLETE"));
  EXPECT_FALSE(lines.filter("STEP_BEGIN translate_init").size());
  EXPECT_NE(process.exitCode(), 0);
}

// The stored developer switch puts the log in the rotating file from the start; standard error
// carries it as well unless the deployment settings turn that off.
TEST_F(BootProcess, TheLogGoesToTheStoredFileAndToStandardError) {
  QDir().mkpath(QFileInfo(storeFile()).path());
  PrefsStore(storeFile()).set(ServiceDrovikDebug::keyCachedLogsInFile, true);
  start({});
  const QString logFile = test::testAppDataDir() + "/Documents/app_logs.txt";
  ASSERT_TRUE(test::runUntil(
      [&] { return !FileSource(logFile).readLines().filter("Версия приложения").isEmpty(); },
      std::chrono::seconds(20)));
  const QString errors = QString::fromUtf8(process.readAllStandardError());
  EXPECT_TRUE(errors.contains(QRegularExpression(R"(\[I\] \S+ Версия приложения: )")))
      << errors.toStdString();
}

// The handler logs "Unhandled error: …" to the regular log (history and file) and writes the
// boot-log line seen here.
TEST_F(BootProcess, ErrorsInPaintingAndInTasksAreReportedAndTheWindowRuns) {
  struct Case {
    const char* fault;
    const char* bootLine;
  };
  for (const Case& c : {Case{"paint", "QApplication::notify: test fault in paint"},
                        Case{"task", "PlatformError: test fault in task"}}) {
    SCOPED_TRACE(c.fault);
    output.clear();
    start({}, c.fault);
    ASSERT_TRUE(test::runUntil([&] { return !bootLines().filter(c.bootLine).isEmpty(); },
                               std::chrono::seconds(20)))
        << bootLines().join('\n').toStdString();
    EXPECT_TRUE(bootLines().contains("App.start COMPLETE"));
    test::runUntil([] { return false; }, std::chrono::milliseconds(500));
    EXPECT_EQ(process.state(), QProcess::Running);
    process.kill();
    process.waitForFinished();
  }
}

// A store that cannot be read is left alone at boot: the session runs on a store in memory with
// the payload of the command line, and the window runs.
TEST_F(BootProcess, AnUnreadableStoreIsLeftAloneAndTheCommandLinePayloadApplied) {
  ASSERT_TRUE(QDir().mkpath(storeFile() + "/kept"));
  start({QString::fromStdString(test::FakeBackend::samplePayloadData().dump())});
  ASSERT_TRUE(test::runUntil([&] { return bootLines().contains("App.start COMPLETE"); },
                             std::chrono::seconds(20)));
  const QStringList lines = bootLines();
  EXPECT_EQ(lines.filter(QRegularExpression("^Unreadable prefs detected: .*store kept in memory")).size(), 1)
      << lines.join('\n').toStdString();
  EXPECT_EQ(lines.filter(QRegularExpression("^STEP_OK apply_start_payload took=")).size(), 1);
  EXPECT_TRUE(lines.filter("STEP_FAIL").isEmpty())
      << lines.filter("STEP_FAIL").join('\n').toStdString();
  test::runUntil([] { return false; }, std::chrono::milliseconds(500));
  EXPECT_EQ(process.state(), QProcess::Running);
  EXPECT_TRUE(QDir(storeFile() + "/kept").exists());
}

}  // namespace
}  // namespace gs
