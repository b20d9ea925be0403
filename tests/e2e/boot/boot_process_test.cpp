#include "fake_backend.h"
#include "test_env.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace gs {
namespace {

// The real program, started as the POS plug-in starts it, with its boot log on a pipe.
class BootProcess : public ::testing::Test {
 protected:
  void start(const QStringList& args) {
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", test::testAppDataDir());
    env.insert("XDG_CONFIG_HOME", test::testAppDataDir() + "/config");
    env.insert("XDG_DATA_HOME", test::testAppDataDir() + "/data");
    env.remove("GUEST_SCREEN_SETTINGS");
    process.setProcessEnvironment(env);
    process.start(GS_GUEST_SCREEN_BINARY, args);
    ASSERT_TRUE(process.waitForStarted());
  }
  QStringList bootLines() {
    output += process.readAllStandardOutput();
    QStringList lines;
    static const QRegularExpression prefix(R"(^\[BOOT \+\d+ms\] )");
    for (const QString& line : QString::fromUtf8(output).split('\n')) {
      if (prefix.match(line).hasMatch()) lines << QString(line).remove(prefix);
    }
    return lines;
  }
  void TearDown() override {
    process.kill();
    process.waitForFinished();
  }

  QProcess process;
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
  EXPECT_TRUE(lines.contains("STEP_OK init took=-1ms"));
  EXPECT_TRUE(lines.filter("STEP_FAIL").isEmpty()) << lines.filter("STEP_FAIL").join('\n').toStdString();

  test::runUntil([] { return false; }, std::chrono::milliseconds(500));
  EXPECT_EQ(process.state(), QProcess::Running);
}

TEST_F(BootProcess, PayloadSplitOverArgumentsAddsItsStep) {
  // The POS plug-in's shell splits the object at its blanks.
  const QString payload = QString::fromStdString(test::FakeBackend::samplePayloadData().dump(1));
  start(payload.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts));
  ASSERT_TRUE(test::runUntil([&] { return bootLines().contains("App.start COMPLETE"); }));
  EXPECT_EQ(bootLines().filter(QRegularExpression("^STEP_OK apply_start_payload took=")).size(), 1);
}

}  // namespace
}  // namespace gs
