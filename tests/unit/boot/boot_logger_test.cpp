/*
 * Drives the boot logger through a fake console and a virtual clock, so elapsed times are exact
 * numbers and the step tests do not wait in real time. The fixture resets the logger onto a new
 * console before each of its tests; a test then moves the clock by hand and compares the lines the
 * console has recorded. Steps are coroutines held in a probe, which allows a look at them between
 * two clock moves. The last test uses the real console instead and points the process's own stdout
 * at a file.
 */
#include "app/boot/boot_logger.h"
#include "support/platform/console.h"
#include "test_env.h"
#include "virtual_time.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace gs {
namespace {

using test::TaskProbe;
using test::VirtualTime;
using namespace std::chrono_literals;

// The writable flag decides what the probe answers. The counters show how often the logger asked,
// which is the only way these tests can see that a probe was cached or skipped.
class FakeConsole : public Console {
 public:
  bool allocate() override {
    ++allocations;
    return true;
  }
  bool stdoutIsWritable() override {
    ++probes;
    return writable;
  }
  bool writeStdoutLine(const QString& line) override {
    stdoutLines << line;
    return true;
  }
  void debugPrint(const QString& line) override { debugLines << line; }

  bool writable = true;
  int allocations = 0;
  int probes = 0;
  QStringList stdoutLines, debugLines;
};

// Stdout lines without their "[BOOT +…ms] " prefix.
QStringList texts(const QStringList& lines) {
  QStringList out;
  // Takes field 1 up to the end, so a later "ms] " inside the text survives: "[BOOT +5ms] a" gives
  // "a".
  for (const QString& line : lines) out << line.section("ms] ", 1);
  return out;
}

class BootLoggerTest : public ::testing::Test {
 protected:
  // The variables are cleared before the reset, so values from the calling shell cannot reach the
  // new logger. The console is shared with it, which lets a test read the recorded lines
  // afterwards.
  void SetUp() override {
    qunsetenv("BOOT_LOGGER_CAPTURE");
    qunsetenv("BOOT_LOGGER_CONSOLE");
    time = &VirtualTime::install();
    console = std::make_shared<FakeConsole>();
    BootLogger::resetInstance(console);
  }
  void TearDown() override {
    qunsetenv("BOOT_LOGGER_CAPTURE");
    qunsetenv("BOOT_LOGGER_CONSOLE");
  }
  BootLogger& boot() { return BootLogger::instance(); }

  VirtualTime* time = nullptr;
  std::shared_ptr<FakeConsole> console;
};

TEST_F(BootLoggerTest, LinesCarryElapsedMillisecondsOnStdoutAndDebugChannel) {
  boot().start();
  time->advance(1234ms);
  boot().log("hello");
  EXPECT_EQ(console->stdoutLines, (QStringList{"[BOOT +0ms] BOOT_START", "[BOOT +1234ms] hello"}));
  EXPECT_EQ(console->debugLines, console->stdoutLines);
  // Two lines were written by now, so a probe for each line would have counted 2.
  EXPECT_EQ(console->probes, 1) << "the probe result is cached";
}

TEST_F(BootLoggerTest, NoStdoutWhenTheProbeSaysNo) {
  console->writable = false;
  boot().log("line");
  EXPECT_TRUE(console->stdoutLines.isEmpty());
  EXPECT_EQ(console->debugLines.size(), 1);
}

TEST_F(BootLoggerTest, CaptureFlagForcesStdoutWithoutProbingOrConsole) {
  struct Case {
    const char* capture;
    bool forced;
  };
  // "yes" does not force capture, so that case takes the ordinary way: one allocation because of
  // BOOT_LOGGER_CONSOLE, one probe, and no stdout line since the probe says no.
  for (const Case c : {Case{"TRUE", true}, Case{"true", true}, Case{"1", true}, Case{"yes", false}}) {
    SCOPED_TRACE(c.capture);
    qputenv("BOOT_LOGGER_CAPTURE", c.capture);
    qputenv("BOOT_LOGGER_CONSOLE", "1");
    console = std::make_shared<FakeConsole>();
    console->writable = false;
    // Each case needs its own logger, because the probe result of the previous one is cached.
    BootLogger::resetInstance(console);
    boot().log("line");
    EXPECT_EQ(console->stdoutLines.size(), c.forced ? 1 : 0);
    EXPECT_EQ(console->probes, c.forced ? 0 : 1);
    EXPECT_EQ(console->allocations, c.forced ? 0 : 1);
  }
}

TEST_F(BootLoggerTest, TimedOutStepLogsFailureAndContinues) {
  // The body needs 60 s but the limit is 5 s, so the step ends at 5000 ms and not at 4999. The
  // final true lets the boot go on after the failure.
  TaskProbe<bool> step(boot().step(
      "fullscreen_set_true", [] { return delay(60s); }, 5s, true));
  time->advance(4999ms);
  EXPECT_FALSE(step.done());
  time->advance(1ms);
  ASSERT_TRUE(step.done());
  EXPECT_FALSE(step.result()) << "a failed step that continues yields no value";
  const QStringList lines = texts(console->stdoutLines);
  EXPECT_EQ(lines.value(0), "STEP_BEGIN fullscreen_set_true");
  EXPECT_EQ(lines.value(1),
            "STEP_FAIL fullscreen_set_true took=5000ms error=Boot step timed out: fullscreen_set_true");
  EXPECT_TRUE(lines.value(2).startsWith("STACK fullscreen_set_true\n"));
  EXPECT_EQ(lines.value(3), "STEP_CONTINUE_AFTER_ERROR fullscreen_set_true");
  time->advance(60s);  // the body finishing late changes nothing
  EXPECT_EQ(texts(console->stdoutLines).size(), 4);
}

TEST_F(BootLoggerTest, FatalStepRethrowsAndValueStepReturnsItsValue) {
  TaskProbe<bool> fatal(boot().step(
      "setupDI", []() -> QCoro::Task<> { throw StateError("broken"); co_return; }));
  ASSERT_TRUE(fatal.done());
  EXPECT_TRUE(fatal.failed());
  EXPECT_EQ(texts(console->stdoutLines).value(1), "STEP_FAIL setupDI took=0ms error=broken");

  TaskProbe<std::optional<int>> value(boot().step<int>(
      "parse_payload", []() -> QCoro::Task<int> { co_return 42; }));
  ASSERT_TRUE(value.done());
  EXPECT_EQ(value.result(), 42);
  EXPECT_EQ(texts(console->stdoutLines).last(), "STEP_OK parse_payload took=0ms");
}

// The outer step measures from its own begin, not from whichever inner step began last.
TEST_F(BootLoggerTest, OuterStepAroundInnerStepsReportsItsOwnDuration) {
  auto inner = [this]() -> QCoro::Task<> {
    co_await delay(5ms);
    auto step = boot().step("register_config", [] { return delay(10ms); });
    co_await std::move(step);
    co_await delay(20ms);
  };
  TaskProbe<bool> outer(boot().step("init", inner));
  // 5 ms before the inner step, 10 ms in it and 20 ms after it make 35. Measuring from the inner
  // begin would give 30.
  time->advance(35ms);
  ASSERT_TRUE(outer.done());
  const QStringList lines = texts(console->stdoutLines);
  EXPECT_TRUE(lines.contains("STEP_OK register_config took=10ms")) << lines.join('\n').toStdString();
  EXPECT_EQ(lines.last(), "STEP_OK init took=35ms");
}

TEST_F(BootLoggerTest, HangHintsOnlyWhileAStepIsCurrent) {
  auto hints = boot().startHangHints();
  time->advance(5s);
  EXPECT_TRUE(console->stdoutLines.isEmpty()) << "no step is current";
  TaskProbe<bool> step(boot().step("assets_init", [] { return delay(12s); }));
  // The step runs from 5 s to 17 s of the timer, so the ticks at 10 s and 15 s see it and the one
  // at 20 s does not.
  time->advance(12s);
  ASSERT_TRUE(step.done());
  const QStringList hintLines = texts(console->stdoutLines).filter("HUNG_HINT");
  ASSERT_EQ(hintLines.size(), 2);  // ticks at 10 s and 15 s of the timer
  EXPECT_TRUE(QRegularExpression(R"(^HUNG_HINT current_step=assets_init started_at=\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}$)")
                  .match(hintLines[0]).hasMatch()) << hintLines[0].toStdString();
  time->advance(20s);
  EXPECT_EQ(texts(console->stdoutLines).filter("HUNG_HINT").size(), 2);
}

#ifndef _WIN32
// The real POSIX probe: a file or pipe counts, a closed descriptor does not.
TEST(ConsoleProbe, FollowsWhereStdoutLeads) {
  // Output still buffered for the real stdout must leave now, or it would end up in the file.
  std::fflush(stdout);
  const int saved = dup(STDOUT_FILENO);
  const QString path = test::testDocumentsDir() + "/out.txt";
  const int file = ::open(path.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(file, STDOUT_FILENO);
  Console console;
  const bool toFile = console.stdoutIsWritable();
  const bool wrote = console.writeStdoutLine("probe");
  close(STDOUT_FILENO);
  const bool toNothing = console.stdoutIsWritable();
  // Stdout is restored before the first expectation, because a failure message printed earlier
  // would go to the closed descriptor or into the file under test.
  dup2(saved, STDOUT_FILENO);
  close(saved);
  close(file);
  EXPECT_TRUE(toFile);
  EXPECT_TRUE(wrote);
  EXPECT_FALSE(toNothing);
  QFile written(path);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.readAll(), "probe\n");
}
#endif

}  // namespace
}  // namespace gs
