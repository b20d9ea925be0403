#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace gs {
namespace {

// The Startup entry's program restarts the display beside it after a crash and after a failure,
// and ends with the display's first orderly end.
TEST(AutostartProcess, RestartsTheDisplayAfterACrashAndAFailureUntilItEndsInOrder) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString autostart = folder.filePath("guest-screen-autostart.exe");
  ASSERT_TRUE(QFile::copy(GS_AUTOSTART_BINARY, autostart));
  ASSERT_TRUE(QFile::copy(GS_STAND_IN_BINARY, folder.filePath("guest-screen.exe")));
  const QString starts = folder.filePath("starts.txt");

  QProcess process;
  auto environment = QProcessEnvironment::systemEnvironment();
  environment.insert("GS_STAND_IN_STARTS", QDir::toNativeSeparators(starts));
  process.setProcessEnvironment(environment);
  process.start(autostart, {});
  ASSERT_TRUE(process.waitForStarted());
  // Two restarts, five seconds apart.
  ASSERT_TRUE(process.waitForFinished(60'000));

  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process.exitCode(), 0);
  QFile file(starts);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll().count('\n'), 3);
}

}  // namespace
}  // namespace gs
