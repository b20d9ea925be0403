/*
 * Checks the way of a log entry from the logging call through the formatter to the registered
 * outputs: the history in memory, the size-limited file, stderr and additional outputs.
 * registerLogger has to run before anything is logged or located, because the outputs are found
 * through the registry. The file tests share one path in the test documents directory and count
 * lines from zero, so each needs to start without an old log file. The last test switches file
 * output on while the logger is running.
 */
#include "support/logger/logger.h"
#include "support/logger/file_source.h"
#include "support/logger/limited_console_output.h"
#include "support/logger/limited_file_output.h"
#include "support/logger/log.h"
#include "support/logger/logger_setup.h"
#include "support/logger/logger_tools.h"
#include "support/logger/stderr_output.h"
#include "support/logger/support_printer.h"
#include "support/registry/registry.h"
#include "support/settings/settings.h"
#include "file_faults.h"
#include "test_env.h"
#include "virtual_time.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace gs {

// A class of our own, to check the caller prefix of module-level logging. Its name is its own:
// a second definition of a program class would break the one-definition rule.
struct LoggingProbe {
  void init() { logI("готово"); }
  // A coroutine beside a plain method, so the prefix is checked for both kinds of caller.
  QCoro::Task<> load() {
    logE("сбой", QStringLiteral("boom"));
    co_return;
  }
};

namespace {

using namespace std::chrono_literals;

// Keeps a copy of each event, so a test can compare what an additional output received with what
// the file or the history holds.
struct RecordingOutput : LogOutput {
  void output(const OutputEvent& event) override { events.push_back(event); }
  std::vector<OutputEvent> events;
};

// Takes the original messages, without the time stamp and level that the formatted lines carry.
QStringList historyTexts() {
  QStringList texts;
  for (const auto& e : locate<LimitedConsoleOutput>()->getCash()) texts << e.origin.message;
  return texts;
}

// Has to name the same file that registerLogger(true) writes to, since tests read the result from
// here.
QString logFilePath() { return QDir(test::testDocumentsDir()).filePath("app_logs.txt"); }

TEST(SupportPrinter, LineFormat) {
  // Time stamps are in microseconds, hence the factor 1000. The date is built in local time, so
  // the expected text holds in any time zone. Microseconds beyond the millisecond are printed only
  // when they are not zero, padded to three digits: 7 gives 789007.
  const qint64 base =
      QDateTime(QDate(2024, 5, 1), QTime(12, 34, 56, 789)).toMSecsSinceEpoch() * 1000;
  struct Case {
    LogEvent event;
    QString line;
  };
  const Case cases[] = {
      {{LogLevel::Info, "hello", std::nullopt, base}, "2024-05-01 12:34:56.789 [I] hello"},
      {{LogLevel::Trace, "t", std::nullopt, base + 123}, "2024-05-01 12:34:56.789123 [T] t"},
      {{LogLevel::Debug, "d", std::nullopt, base + 7}, "2024-05-01 12:34:56.789007 [D] d"},
      {{LogLevel::Warning, "w", std::nullopt, base}, "2024-05-01 12:34:56.789 [W] w"},
      {{LogLevel::Error, "failed", QString("boom"), base},
       "2024-05-01 12:34:56.789 [E] failed  ERROR: boom"},
      {{LogLevel::Fatal, "f", std::nullopt, base}, "2024-05-01 12:34:56.789 [FATAL] f"},
  };
  for (const auto& c : cases) EXPECT_EQ(SupportPrinter::format(c.event), QStringList{c.line});
}

TEST(Log, CallerPrefixFromTheCallingFunction) {
  EXPECT_EQ(callerName("QCoro::Task<void> gs::ServiceAssets::init(int)"), "ServiceAssets.init");
  EXPECT_EQ(callerName("void freeFunction()"), "freeFunction");
  EXPECT_EQ(callerName("gs::ServiceRabbit::onMessage(const QString&)::<lambda()>"),
            "ServiceRabbit.onMessage");
  // The return type has its own colons, and a comma and space inside angle brackets, so neither
  // the first space nor the first colons can mark where the name begins.
  EXPECT_EQ(callerName("std::map<int, int> gs::Foo<int>::bar() const"), "Foo.bar");

  registerLogger(false);
  LoggingProbe probe;
  probe.init();
  test::runTask(probe.load());
  const auto events = locate<LimitedConsoleOutput>()->getCash();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_TRUE(events[0].lines[0].endsWith(" [I] [LoggingProbe.init] готово"));
  EXPECT_TRUE(events[1].lines[0].endsWith(" [E] [LoggingProbe.load] сбой  ERROR: boom"));
}

TEST(Log, HideListMatchesInAnyLetterCase) {
  registerLogger(false);
  // The list is static state of LoggerTools, so the entry works from the next log call on, without
  // registering the logger again.
  LoggerTools::hideLogsWithThisText() << "Secret";
  logI("a SECRET value");
  logI("plain");
  // A match replaces the message but keeps the entry and its prefix, and the key appears as
  // spelled in the list. The prefix holds the class name that GoogleTest builds from suite and
  // test name, so renaming the test changes these strings.
  EXPECT_EQ(historyTexts(),
            (QStringList{"[Log_HideListMatchesInAnyLetterCase_Test.TestBody] HIDED BY "
                         "LoggerTools.collapseLogsWithThisText key[Secret]",
                         "[Log_HideListMatchesInAnyLetterCase_Test.TestBody] plain"}));
}

TEST(LimitedConsoleOutput, TrimsPastOneThousandToNineHundred) {
  LimitedConsoleOutput history;
  for (int i = 1; i <= 1000; ++i) history.output({{QString::number(i)}, {}});
  EXPECT_EQ(history.getCash().size(), 1000u);
  history.output({{"1001"}, {}});
  const auto kept = history.getCash();
  // The entry past 1000 cuts the history to the newest 900: 1001 - 900 = 101 are dropped, so 102
  // is the oldest left.
  ASSERT_EQ(kept.size(), 900u);
  EXPECT_EQ(kept.front().text(), "102");
  EXPECT_EQ(kept.back().text(), "1001");
}

TEST(LimitedFileOutput, CutsLongEntriesInTheFileOnly) {
  auto shipping = std::make_shared<RecordingOutput>();
  registerLogger(true, {shipping});
  const QString longMessage(6000, 'x');
  locate<Logger>()->i(longMessage);
  QFile file(logFilePath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString line = QString::fromUtf8(file.readAll()).trimmed();
  // The limit applies to the whole line, so time stamp and level take up part of the 5000
  // characters. The history and the additional output still get all 6000.
  EXPECT_EQ(line.size(), 5000);
  EXPECT_TRUE(historyTexts().contains(longMessage));
  ASSERT_EQ(shipping->events.size(), 1u);
  EXPECT_EQ(shipping->events[0].origin.message, longMessage);
}

TEST(LimitedFileOutput, RotatesPastFiveHundredLinesToNewestFourHundred) {
  LimitedFileOutput output(logFilePath());
  for (int i = 1; i <= 500; ++i) output.output({{QString::number(i)}, {}});
  EXPECT_EQ(output.source()->readLines().size(), 500);
  output.output({{"501"}, {}});
  const QStringList lines = output.source()->readLines();
  ASSERT_EQ(lines.size(), 400);
  EXPECT_EQ(lines.front(), "102");
  EXPECT_EQ(lines.back(), "501");
  EXPECT_EQ(output.source()->rowCount(), 400);
}

// A file that cannot be trimmed would grow with every line: file output stops at the failed
// rotation, and a new output (the next start, or the switch turned again) writes again.
TEST(LimitedFileOutput, AFailedRotationStopsTheFileOutput) {
  LimitedFileOutput output(logFilePath());
  for (int i = 1; i <= 500; ++i) output.output({{QString::number(i)}, {}});
  // An immutable directory still lets the existing file grow but allows no entries to be created,
  // replaced or removed in it, which makes the rotation fail.
  if (!test::setImmutable(test::testDocumentsDir(), true)) {
    GTEST_SKIP() << "no immutable flag on this file system";
  }
  for (int i = 501; i <= 700; ++i) output.output({{QString::number(i)}, {}});
  // Lifted before the assertions, since a failing ASSERT would return and leave the directory
  // locked.
  test::setImmutable(test::testDocumentsDir(), false);
  const QStringList lines = FileSource(logFilePath()).readLines();
  ASSERT_EQ(lines.size(), 501);
  EXPECT_EQ(lines.back(), "501");

  LimitedFileOutput restarted(logFilePath());
  restarted.output({{"after restart"}, {}});
  const QStringList trimmed = FileSource(logFilePath()).readLines();
  // The new output counts the 501 lines found, adds its own as number 502 and can now trim to 400.
  ASSERT_EQ(trimmed.size(), 400);
  EXPECT_EQ(trimmed.back(), "after restart");
}

TEST(LimitedFileOutput, CountsLinesAlreadyInTheFile) {
  {
    QFile file(logFilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (int i = 0; i < 499; ++i) file.write("old\n");
  }
  LimitedFileOutput output(logFilePath());
  output.output({{"a"}, {}});
  output.output({{"b"}, {}});
  EXPECT_EQ(output.source()->readLines().size(), 400) << "the 501st line rotates";
}

TEST(LimitedFileOutput, UnusableFileLeavesTheOtherOutputsWorking) {
  auto path = test::testDocumentsDir() + "/blocked";
  QFile(path).open(QIODevice::WriteOnly);  // a file where the directory should be
  LimitedFileOutput output(path + "/app_logs.txt");
  output.output({{"line"}, {}});
  // A file that cannot be opened leaves the source null, and writing to the output then passes
  // without an exception.
  EXPECT_EQ(output.source(), nullptr);
}

TEST(StderrOutput, WritesEachFormattedLine) {
  std::FILE* stream = std::tmpfile();
  ASSERT_NE(stream, nullptr);
  registerLogger(false, {std::make_shared<StderrOutput>(stream)});
  logE(QStringLiteral("сбой"), QStringLiteral("boom"));
  locate<Logger>()->i("plain");
  // The stream has to be repositioned between writing and reading, which also flushes what was
  // written.
  std::rewind(stream);
  char buffer[512] = {};
  const size_t size = std::fread(buffer, 1, sizeof buffer - 1, stream);
  // The registered output still holds this stream, so nothing may be logged through it after the
  // close.
  std::fclose(stream);
  const QStringList lines = QString::fromUtf8(buffer, qsizetype(size)).split('\n');
  // Two entries give three parts, because the newline after the second leaves an empty last one.
  ASSERT_EQ(lines.size(), 3);
  EXPECT_TRUE(lines[0].contains(" [E] [") && lines[0].endsWith("] сбой  ERROR: boom"))
      << lines[0].toStdString();
  EXPECT_TRUE(lines[1].endsWith(" [I] plain"));
  EXPECT_EQ(lines[2], "");
}

TEST(StderrOutput, OnUnlessTheSettingTurnsItOff) {
  // An empty value leaves the output on, and the words that turn it off are matched without regard
  // to letter case or surrounding spaces.
  const std::pair<const char*, bool> cases[] = {
      {"", true}, {"true", true}, {"false", false}, {" OFF ", false}, {"0", false}};
  for (const auto& [value, on] : cases) {
    Settings::instance().loadJson({{"log_to_stderr", value}});
    EXPECT_EQ(StderrOutput::enabledBySettings(), on) << value;
  }
}

TEST(UpdateLogger, SwitchesFileOnAndReplaysHistoryKeepingShipping) {
  auto& time = test::VirtualTime::install();
  auto shipping = std::make_shared<RecordingOutput>();
  registerLogger(false, {shipping});
  locate<Logger>()->i("one");
  locate<Logger>()->i("two");

  test::TaskProbe<void> update(updateLogger(true));
  // The update finishes only after a short timed wait, so the virtual clock has to be moved for
  // it.
  time.advance(10ms);
  ASSERT_TRUE(update.done());
  EXPECT_TRUE(Registry::instance().isRegistered<LimitedFileOutput>());
  const QStringList fileLines = FileSource(logFilePath()).readLines();
  ASSERT_EQ(fileLines.size(), 2);
  // History lines are already formatted when they are replayed and are formatted again, so the
  // pattern expects a level, a second date and time, and the level once more before the text.
  EXPECT_TRUE(fileLines[1].contains(QRegularExpression(R"(\[I\] \S+ \S+ \[I\] two$)")))
      << "a replayed line gains a second time stamp: " << fileLines[1].toStdString();
  // Two original entries and two replayed ones.
  EXPECT_EQ(shipping->events.size(), 4u) << "shipping stays registered and sees the replay";

  test::TaskProbe<void> again(updateLogger(true));
  // No clock step is needed here: with file output already on, the call returns before any wait
  // and replays nothing.
  ASSERT_TRUE(again.done());
  EXPECT_EQ(FileSource(logFilePath()).readLines().size(), 2) << "a second switch-on does nothing";
}

}  // namespace
}  // namespace gs
