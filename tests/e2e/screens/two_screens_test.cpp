#include "child_process.h"
#include "test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <chrono>

using namespace std::chrono_literals;

namespace gs {
namespace {

// The real display on a private X server.
class VirtualDisplays : public ::testing::Test {
 protected:
  static constexpr const char* kPrimary = "Display size h[800] w[1280]";
  static constexpr const char* kSecondary = "Display size h[600] w[1024]";

  // An X server with `screens` (its -screen arguments and any other options).
  void startServer(const QStringList& screens) {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) GTEST_SKIP() << "Xvfb is not installed";
    display = freeDisplay();
    server.start(xvfb, QStringList{display} + screens + QStringList{"-nolisten", "tcp"});
    ASSERT_TRUE(server.waitForStarted());
    const QString socket = "/tmp/.X11-unix/X" + display.mid(1);
    ASSERT_TRUE(test::runUntil([&] { return QFileInfo::exists(socket); }));
  }

  void TearDown() override {
    display_.kill();
    display_.waitForFinished();
    server.terminate();
    server.waitForFinished();
  }

  // A display number no server holds.
  static QString freeDisplay() {
    for (int number = 90 + int(QCoreApplication::applicationPid() % 50);; ++number) {
      if (!QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number))) {
        return ':' + QString::number(number);
      }
    }
  }

  // The display started on the server with `setting` as its screen, its log on a pipe.
  void startDisplay(const QStringList& args, const QString& setting) {
    const QString settings = test::testAppDataDir() + "/settings.json";
    QFile file(settings);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"log_to_stderr": "true", "display_screen": ")" + setting.toUtf8() + "\"}");
    file.close();
    auto env = test::isolatedEnvironment(test::testAppDataDir(), "xcb");
    env.insert("DISPLAY", display);
    env.insert("GUEST_SCREEN_SETTINGS", settings);
    display_.setProcessEnvironment(env);
    display_.setProcessChannelMode(QProcess::MergedChannels);
    display_.start(GS_GUEST_SCREEN_BINARY, args);
    ASSERT_TRUE(display_.waitForStarted());
  }

  // The display's output, with Windows' line ends made plain.
  QString output() {
    log += QString::fromUtf8(display_.readAll()).remove('\r');
    return log;
  }

  QString display;
  QProcess server;
  QProcess display_;
  QString log;
};

// Two X screens of different sizes, as a POS PC with the cashier's monitor and the guest's.
// Qt 6.4 reports each X screen as a screen of its own.
class TwoScreens : public VirtualDisplays {
 protected:
  void SetUp() override {
    startServer({"-screen", "0", "1280x800x24", "-screen", "1", "1024x600x24"});
  }
};

// One X screen split into two RandR monitors, which Qt 6.4 reports as two screens named after
// them and follows as they are removed and set again, as a monitor unplugged and plugged in.
// Without -noreset the server would forget the monitors whenever its last client leaves.
class TwoMonitors : public VirtualDisplays {
 protected:
  static constexpr const char* kGuestMonitor = "1024/270x600/158+1280+0";

  void SetUp() override {
    if (QStandardPaths::findExecutable(QStringLiteral("xrandr")).isEmpty()) {
      GTEST_SKIP() << "xrandr is not installed";
    }
    startServer({"-screen", "0", "2304x800x24", "-noreset"});
    if (HasFatalFailure() || IsSkipped()) return;
    ASSERT_EQ(xrandr({"--setmonitor", "cashier", "1280/338x800/211+0+0", "screen"}), 0);
    ASSERT_EQ(xrandr({"--setmonitor", "guest", kGuestMonitor, "none"}), 0);
  }

  int xrandr(const QStringList& args) {
    QProcess tool;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral("xrandr"), args);
    if (!tool.waitForFinished()) return -1;
    return tool.exitCode();
  }

  // The lines of the log that hold `text`.
  QStringList logLines(const QString& text) {
    return output().split('\n', Qt::SkipEmptyParts).filter(text);
  }
};

// The lines of `text` that list a screen, without their indent.
QStringList screenLines(const QString& text) {
  QStringList lines;
  static const QRegularExpression listed("^\\s*(\\d+: .*)$");
  for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
    if (const auto match = listed.match(line); match.hasMatch()) lines << match.captured(1);
  }
  return lines;
}

TEST_F(TwoScreens, ScreensOptionAndHelpListBoth) {
  for (const char* option : {"--screens", "--help"}) {
    SCOPED_TRACE(option);
    log.clear();
    startDisplay({option}, "");
    ASSERT_TRUE(display_.waitForFinished());
    EXPECT_EQ(display_.exitCode(), 0);
    // Qt's own warnings share the pipe.
    const QStringList lines = screenLines(output());
    ASSERT_EQ(lines.size(), 2) << log.toStdString();
    EXPECT_TRUE(lines[0].startsWith("0: ") && lines[0].contains("1280x800+0+0 primary"));
    EXPECT_TRUE(lines[1].startsWith("1: ") && lines[1].contains("1024x600+0+0"));
  }
}

TEST_F(VirtualDisplays, HelpWithoutAWindowSystemSaysSoAndSucceeds) {
  display = freeDisplay();  // no server there
  startDisplay({"--help"}, "");
  ASSERT_TRUE(display_.waitForFinished());
  EXPECT_EQ(display_.exitCode(), 0);
  EXPECT_TRUE(output().contains("Usage:")) << log.toStdString();
  EXPECT_TRUE(log.contains("Screens (by the index and name the display_screen setting takes):\n"
                           "  none: no window system answered"))
      << log.toStdString();
}

TEST_F(TwoScreens, FullScreenOnTheScreenTheSettingChooses) {
  const struct {
    const char* setting;
    const char* choice;
    const char* size;
  } cases[] = {
      {"", "index[1] screens[screen,screen] setting[] reason[secondary]", kSecondary},
      {"primary", "index[0] screens[screen,screen] setting[primary] reason[primary]", kPrimary},
      {"1", "index[1] screens[screen,screen] setting[1] reason[index]", kSecondary},
  };
  for (const auto& c : cases) {
    startDisplay({}, c.setting);
    // The window measures the screen it went full screen on.
    ASSERT_TRUE(test::runUntil([&] { return output().contains(c.size); }, 20s))
        << c.setting << '\n'
        << log.toStdString();
    EXPECT_TRUE(output().contains(c.choice)) << c.setting;
    display_.kill();
    display_.waitForFinished();
    log.clear();
  }
}

// The window leaves the guest's monitor when it goes, for the one left, and returns to it when it
// is back; the window's own size tells where it is.
TEST_F(TwoMonitors, AMonitorRemovedAndAddedAgainMovesTheWindowAwayAndBack) {
  startDisplay({}, "");
  const auto sizes = [&] { return logLines("Display size"); };
  ASSERT_TRUE(test::runUntil([&] { return sizes().size() == 1; }, 20s)) << log.toStdString();
  EXPECT_TRUE(sizes().back().contains(kSecondary));

  ASSERT_EQ(xrandr({"--delmonitor", "guest"}), 0);
  ASSERT_TRUE(test::runUntil([&] { return sizes().size() == 2; }, 20s)) << log.toStdString();
  EXPECT_TRUE(sizes().back().contains(kPrimary));

  ASSERT_EQ(xrandr({"--setmonitor", "guest", kGuestMonitor, "none"}), 0);
  ASSERT_TRUE(test::runUntil([&] { return sizes().size() == 3; }, 20s)) << log.toStdString();
  EXPECT_TRUE(sizes().back().contains(kSecondary));

  const QStringList choices = logLines("ShellWindow screen[");
  ASSERT_EQ(choices.size(), 3) << log.toStdString();
  EXPECT_TRUE(choices[0].contains("screen[guest] index[1] screens[cashier,guest] setting[] "
                                  "reason[secondary] moves[true]"));
  EXPECT_TRUE(choices[1].contains("screen[cashier] index[0] screens[cashier] setting[] "
                                  "reason[only] moves[true]"));
  EXPECT_TRUE(choices[2].contains("screen[guest] index[1] screens[cashier,guest] setting[] "
                                  "reason[secondary] moves[true]"));
}

}  // namespace
}  // namespace gs
