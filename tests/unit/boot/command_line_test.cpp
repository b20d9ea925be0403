/*
 * Checks how the arguments are sorted into a start payload, an answer that ends the run, or a
 * refusal. A set exitCode means the display must not start: 0 after help or version, 2 for an
 * option it does not know.
 */
#include "app/boot/command_line.h"
#include "support/settings/settings.h"

#include <gtest/gtest.h>

namespace gs {
namespace {

// Once a payload piece has been read, later pieces stay payload even with a leading dash, as "-5}"
// does here. A leading "--" is dropped and does not count as a piece.
TEST(DisplayCommandLine, TheStartPayloadsPiecesAreKeptEvenWhenOneLooksLikeAnOption) {
  const struct {
    QStringList arguments;
    QStringList payload;
  } cases[] = {
      {{"guest-screen"}, {}},
      {{"guest-screen", R"({"a":)", "-5}"}, {R"({"a":)", "-5}"}},
      {{"guest-screen", "{", "--help", "}"}, {"{", "--help", "}"}},
      {{"guest-screen", "--", "-x"}, {"-x"}},
  };
  for (const auto& c : cases) {
    const auto outcome = DisplayCommandLine::read(c.arguments);
    EXPECT_FALSE(outcome.exitCode) << c.arguments.join(' ').toStdString();
    EXPECT_EQ(outcome.payload, c.payload);
  }
}

TEST(DisplayCommandLine, AnswersOrRefusesOptionsWithoutStarting) {
  EXPECT_EQ(DisplayCommandLine::read({"guest-screen", "--version"}).exitCode, 0);
  EXPECT_EQ(DisplayCommandLine::read({"guest-screen", "-h"}).exitCode, 0);
  EXPECT_EQ(DisplayCommandLine::read({"guest-screen", "--fullscreen", "{}"}).exitCode, 2);
}

TEST(DisplayCommandLine, HelpListsTheEnvironmentTheDisplayReads) {
  QCommandLineParser parser;
  const QString help = ProgramHelp::helpText(parser, DisplayCommandLine::environment());
  for (const char* variable : {Settings::kPathVariable, "BOOT_LOGGER_CAPTURE",
                               "BOOT_LOGGER_CONSOLE", "XDG_CONFIG_HOME"}) {
    EXPECT_TRUE(help.contains(QString::fromLatin1(variable))) << variable;
  }
  EXPECT_FALSE(help.contains("GS_TEST_FAULT")) << "fault injection exists only in the test build";
  // 79 characters keep each line within an 80-column terminal.
  for (const QString& line : help.split('\n')) EXPECT_LE(line.size(), 79) << line.toStdString();
}

}  // namespace
}  // namespace gs
