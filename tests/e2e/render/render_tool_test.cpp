/*
 * Runs the render tool as a separate process and judges it by its exit code, its two output
 * streams and the pictures it writes. Each call of runTool starts a fresh process and waits for
 * its end, so no state passes from one run to the next except through files. Successful runs have
 * their exit code asserted first, since the output of a failed one would only give misleading
 * follow-up failures.
 */
#include "child_process.h"
#include "test_env.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace gs {
namespace {

// The tool is built beside the program: <build>/tools/guest-screen-render.
QString toolPath() {
  // Starts from the program's own directory and goes up one level to reach the build root.
  QDir build = QFileInfo(QStringLiteral(GS_GUEST_SCREEN_BINARY)).dir();
  build.cdUp();
  return build.filePath(QStringLiteral("tools/guest-screen-render/guest-screen-render"));
}

// The streams are kept apart so that the tests can match standard output exactly and look for
// error messages in standard error alone.
struct ToolRun {
  int exitCode;
  QString out;
  QString err;
};

ToolRun runTool(const QStringList& arguments) {
  QProcess tool;
  tool.start(toolPath(), arguments, test::kReadLines);
  // A run gets two minutes. Running out of time is recorded as a failure, but the function still
  // returns, so the caller's own checks run as well.
  EXPECT_TRUE(tool.waitForFinished(120000)) << tool.errorString().toStdString();
  return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput()),
          QString::fromUtf8(tool.readAllStandardError())};
}

// Names a file in the `contexts` fixtures; the ones under `screens/contexts` need their full
// fixture path.
QString context(const char* name) { return test::fixturePath(QStringLiteral("contexts/") + name); }

TEST(RenderTool, PrintsTheSummaryInReadingOrder) {
  const ToolRun run = runTool({"--context", context("summary_1500.json"), "--texts"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
  // Thousands are grouped with a no-break space, so an ordinary space in the expected text would
  // not match.
  const QString nbsp(QChar(0x00A0));
  const QStringList expected{"ЗАКАЗ 7", "СТЕЙК РИБАЙ", "1" + nbsp + "500", "СУММА ЗАКАЗА",
                             "1" + nbsp + "500", "СКИДКА ПО АКЦИЯМ", "—150", "СПИШЕТСЯ БАЛЛОВ",
                             "0", "ИТОГО", "1.350 ₽"};
  // Each search starts after the previous hit, which proves the order and makes the second "1 500"
  // a line of its own. Other lines may stand in between. A missing text leaves the position alone,
  // so the later ones are still looked for from the last hit.
  qsizetype from = 0;
  for (const QString& text : expected) {
    const qsizetype at = lines.indexOf(text, from);
    EXPECT_GE(at, 0) << text.toStdString() << " in\n" << run.out.toStdString();
    if (at >= 0) from = at + 1;
  }
}

// A text drawn from mark-up is printed as the guest reads it.
TEST(RenderTool, PrintsRichTextAsItsWords) {
  const QString anonymous = test::fixturePath(QStringLiteral("screens/contexts/anonymous.json"));
  const ToolRun run = runTool({"--context", anonymous, "--texts"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  // The absence of mark-up would also hold for empty output, so the words themselves are checked
  // too.
  EXPECT_FALSE(run.out.contains("<span")) << run.out.toStdString();
  EXPECT_TRUE(run.out.contains("КОПИТЕ ДО 10% БАЛЛАМИ")) << run.out.toStdString();
}

TEST(RenderTool, ListsTheScreens) {
  const ToolRun run = runTool({"--screens"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  // Offscreen, Qt reports one screen, without a name.
  const QRegularExpression line(R"(^0: "" \d+x\d+\+0\+0 primary\n$)");
  EXPECT_TRUE(line.match(run.out).hasMatch()) << run.out.toStdString();
}

TEST(RenderTool, WritesAPngOfTheRequestedSizeForEveryPreset) {
  QTemporaryDir dir;
  for (const char* preset : {"basic", "classic", "modern"}) {
    // A file per preset, so a picture left by an earlier run cannot pass for this one.
    const QString out = dir.filePath(QString::fromLatin1(preset) + ".png");
    const ToolRun run = runTool({"--context", context("home_paid.json"), "--size", "1024x768",
                             "--preset", preset, "--out", out});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // A file that is missing or unreadable loads as a null image of size 0x0, which fails the
    // comparison as well.
    const QImage image(out);
    EXPECT_EQ(image.size(), QSize(1024, 768)) << preset;
  }
}

// The start's timing mode: it stops at the end of the first frame and says when that was.
TEST(RenderTool, FirstFrameModePrintsWhenTheFrameEnded) {
  const ToolRun run = runTool({"--context", context("home_paid.json"), "--first-frame"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  // The time varies, so only its form is checked; the anchors make sure that nothing else is
  // printed.
  EXPECT_TRUE(QRegularExpression(R"(^first frame at \d+ ns\n$)").match(run.out).hasMatch())
      << run.out.toStdString();
}

// Each case breaks one thing and expects its own message, so a refusal for a different reason does
// not pass.
TEST(RenderTool, InvalidInputExitsWithCodeTwo) {
  QTemporaryDir dir;
  const QString broken = dir.filePath("broken.json");
  QFile file(broken);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // Valid JSON that the tool must still refuse, which separates a decoding error from the
  // unreadable file of the first case.
  file.write(R"({"roundingRule": "down"})");
  // Closing writes the buffered text to disk before the tool, another process, reads it.
  file.close();
  const struct {
    QStringList arguments;
    const char* message;
  } cases[] = {
      {{"--context", dir.filePath("missing.json"), "--texts"}, "cannot read the context file"},
      {{"--context", broken, "--texts"}, "does not decode"},
      {{"--context", context("empty.json"), "--size", "big", "--texts"}, "--size must be WxH"},
      {{"--context", context("empty.json"), "--preset", "fancy", "--texts"}, "--preset must be"},
      {{"--context", context("empty.json")}, "--out FILE.png"},
      {{"--context", context("empty.json"), "--first-frame", "--texts"}, "--first-frame takes"},
  };
  for (const auto& c : cases) {
    const ToolRun run = runTool(c.arguments);
    // The code is checked without stopping, so one failing case does not hide the rest; the
    // message tells which case it was.
    EXPECT_EQ(run.exitCode, 2) << c.message;
    EXPECT_TRUE(run.err.contains(QString::fromLatin1(c.message))) << run.err.toStdString();
  }
}

TEST(RenderTool, AnswersHelpAndVersion) {
  const ToolRun help = runTool({"--help"});
  ASSERT_EQ(help.exitCode, 0) << help.err.toStdString();
  for (const char* listed :
       {"--context", "--out", "--texts", "--dialog", "--version", "QT_QPA_PLATFORM"}) {
    EXPECT_TRUE(help.out.contains(QString::fromLatin1(listed))) << listed;
  }
  const ToolRun version = runTool({"--version"});
  ASSERT_EQ(version.exitCode, 0);
  // Only the start is anchored, so more may follow the three-part version number.
  EXPECT_TRUE(
      QRegularExpression(R"(^guest-screen-render \d+\.\d+\.\d+)").match(version.out).hasMatch())
      << version.out.toStdString();
}

}  // namespace
}  // namespace gs
