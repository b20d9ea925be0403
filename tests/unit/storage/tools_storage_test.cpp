/*
 * Tests the key-value storage on real files: reopening, logging, protection of credentials,
 * recovery from damage and a writer killed in the middle of its work. The fixture registers the
 * logger and a lazy storage, and open initialises it. Recovery tests first damage the file or its
 * directory, then run the start-up routine and compare its boot log line by line. They separate
 * two outcomes: corrupt content is moved aside, while a file that cannot be read is left alone and
 * the session works in memory.
 */
#include "app/boot/boot_logger.h"
#include "app/tools/storage_recovery.h"
#include "support/logger/limited_console_output.h"
#include "support/logger/logger.h"
#include "support/logger/logger_setup.h"
#include "support/platform/protected_data.h"
#include "support/registry/registry.h"
#include "support/storage/tools_storage.h"
#include "file_faults.h"
#include "recorders.h"
#include "test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <functional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace gs {
namespace {

// The part after the dot is what the tests search for in logs and in the file.
const QString kToken = QStringLiteral("eyJhbGciOiJSUzI1NiJ9.secret-token-value");
const QString kAuthKey = QStringLiteral("ServiceAuth.keyStorageAuthData");

QString storePath() { return QDir(test::testAppDataDir()).filePath("shared_preferences.json"); }

QByteArray storeFile() {
  QFile file(storePath());
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes past the storage to prepare its file. A failed assertion here only leaves this helper;
// the calling test goes on.
void writeStoreFile(const QByteArray& content) {
  QDir().mkpath(test::testAppDataDir());
  QFile file(storePath());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(content);
}

class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerLogger(false);
    Registry::instance().registerLazySingleton<ToolsStorage>();
  }
  // The reference is valid only while the registry holds the storage, so after unregistering a
  // test has to call open again.
  ToolsStorage& open() {
    auto storage = locate<ToolsStorage>();
    test::runTask(storage->init());
    return *storage;
  }
  // Takes the messages from the logger's own cache, without the decoration added for output.
  QStringList logLines() const {
    QStringList lines;
    for (const auto& e : locate<LimitedConsoleOutput>()->getCash()) lines << e.origin.message;
    return lines;
  }
};

TEST_F(StorageTest, MissingFileOpensEmptyAndUseBeforeInitFails) {
  auto storage = locate<ToolsStorage>();
  // Before init, reading and writing both fail loudly, so a missing value cannot be confused with
  // a storage that was not opened.
  EXPECT_THROW(storage->getString("a"), StateError);
  EXPECT_THROW(storage->putBool("a", true), StateError);
  open();
  EXPECT_EQ(storage->getString("ServiceTerminals.keyTerminalId"), "");
  // Only the nullable getter tells an absent key from an empty string; getString gives "" for
  // both.
  EXPECT_EQ(storage->getStringNullable("ServiceTerminals.keyTerminalId"), std::nullopt);
  EXPECT_FALSE(storage->getBool("ServiceDrovikDebug.keyDebugEnabled"));
}

TEST_F(StorageTest, ValuesSurviveReopening) {
  auto& storage = open();
  storage.putString("ServiceTerminals.keyTerminalId", "3f1c");
  storage.putBool("ToolsFigma.figmaEnabledKey", true);
  storage.putString("gone", "x");
  storage.remove("gone");
  // Dropping the instance and registering a new one forces the next open to load from the file, so
  // the values below cannot come from memory.
  Registry::instance().unregister<ToolsStorage>();
  Registry::instance().registerLazySingleton<ToolsStorage>();
  auto& reopened = open();
  EXPECT_EQ(reopened.getString("ServiceTerminals.keyTerminalId"), "3f1c");
  EXPECT_TRUE(reopened.getBool("ToolsFigma.figmaEnabledKey"));
  EXPECT_EQ(reopened.getStringNullable("gone"), std::nullopt);
}

TEST_F(StorageTest, LogLines) {
  auto& storage = open();
  storage.putString("k", "v");
  storage.getString("k");
  storage.getStringNullable("absent");
  storage.remove("absent");
  storage.putBool("b", true);
  storage.getBool("b");
  storage.getBool("b", false);
  // Seven calls leave six lines, because one of the two getBool calls is not logged. The bool
  // methods use the same putString and getString wording as the string ones.
  EXPECT_EQ(logLines(), (QStringList{"ToolsStorage putString[k][v]", "ToolsStorage getString[k][v]",
                                     "ToolsStorage getString[absent][null]", "ToolsStorage remove[absent]",
                                     "ToolsStorage putString[b][true]", "ToolsStorage getString[b][true]"}));
}

TEST_F(StorageTest, CredentialsAreMaskedInLogsAndProtectedAtRest) {
  auto& storage = open();
  storage.putString(kAuthKey, kToken);
  storage.putString("ServiceDrovikAdapter.keyDebugSecret", "Api-Key abc.def");
  EXPECT_EQ(storage.getString(kAuthKey), kToken);
  for (const QString& line : logLines()) {
    EXPECT_FALSE(line.contains("secret-token") || line.contains("abc.def")) << line.toStdString();
  }
  // The masked line must still be there, which shows that the value was hidden and the entry not
  // simply dropped.
  EXPECT_TRUE(logLines().contains("ToolsStorage putString[" + kAuthKey + "][********]"));
  EXPECT_FALSE(storeFile().contains("secret-token"));
  EXPECT_FALSE(storeFile().contains("abc.def"));
  // On systems with a key file, whoever reads it could undo the protection, so group and others
  // get neither read nor write access.
  const QFile::Permissions keyMode =
      QFile(QDir(test::testAppDataDir()).filePath("storage.key")).permissions();
  EXPECT_EQ(keyMode & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther), 0);
}

// A key file of the wrong size is replaced once: protected writes work again, and what the old
// key protected reads as absent.
TEST_F(StorageTest, AKeyFileOfTheWrongSizeIsReplacedOnce) {
  // Where the system keeps the key there is no file to damage.
  if (!ProtectedData::usesKeyFile()) GTEST_SKIP() << "the system keeps the key (DPAPI)";
  const QString keyPath = QDir(test::testAppDataDir()).filePath("storage.key");
  auto& storage = open();
  storage.putString(kAuthKey, kToken);
  // Covers a key that is too short (5 bytes), too long (64) and empty; the right size is 32.
  for (const QByteArray& damaged : {QByteArray("short"), QByteArray(64, 'k'), QByteArray()}) {
    SCOPED_TRACE(damaged.size());
    {
      // The inner block closes the file at its end, so the damaged bytes are on disk before the
      // storage looks at them.
      QFile key(keyPath);
      ASSERT_TRUE(key.open(QIODevice::WriteOnly | QIODevice::Truncate));
      key.write(damaged);
    }
    EXPECT_EQ(storage.getStringNullable(kAuthKey), std::nullopt);
    EXPECT_NO_THROW(storage.putString(kAuthKey, kToken));
    // The second protected write must reuse the key made for the first. If it made another, the
    // log would hold more than three replacement lines after the three rounds, and the token read
    // below would be lost.
    EXPECT_NO_THROW(storage.putString("ServiceDrovikAdapter.keyDebugSecret", "Api-Key abc.def"));
    EXPECT_EQ(storage.getString(kAuthKey), kToken);
    EXPECT_EQ(QFileInfo(keyPath).size(), 32);
    EXPECT_EQ(QFile(keyPath).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
  }
  EXPECT_EQ(logLines().filter("instead of 32; it is replaced by a new key").size(), 3)
      << logLines().join('\n').toStdString();
  // No temporary key file may stay behind after the replacement.
  EXPECT_FALSE(QFile::exists(keyPath + ".new"));
}

TEST_F(StorageTest, PlainCredentialFromAnOlderStoreIsStillRead) {
  // The value stands in the file without protection, and the getter must return it as it is
  // instead of treating it as damaged.
  writeStoreFile(R"({"ServiceAuth.keyStorageAuthData":"plain-token"})");
  EXPECT_EQ(open().getString(kAuthKey), "plain-token");
}

// The boot log's lines without their time prefix.
struct BootLines : Console {
  bool stdoutIsWritable() override { return true; }
  bool writeStdoutLine(const QString& line) override {
    // Keeps what follows the first "ms] ", so "12ms] text" becomes "text". Without this the
    // elapsed time would make exact comparisons impossible.
    lines << line.section("ms] ", 1);
    return true;
  }
  void debugPrint(const QString&) override {}
  QStringList lines;
};

// The boot logger and the test share this object, so lines written later show up through the
// returned pointer.
std::shared_ptr<BootLines> recordBootLines() {
  auto recording = std::make_shared<BootLines>();
  BootLogger::resetInstance(recording);
  return recording;
}

// The System filter also lists broken links and special files, which a plain listing would leave
// out.
QStringList appDataEntries() {
  return QDir(test::testAppDataDir())
      .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
}

TEST_F(StorageTest, CorruptFileIsMovedAsideAndTheStoreOpensEmpty) {
  const auto boot = recordBootLines();
  // The text breaks off inside a key, as after an interrupted write, so it can be read but not
  // parsed.
  const QByteArray corrupt = R"({"ServiceTerminals.keyTerminalId":"abc", "ServicePay)";
  writeStoreFile(corrupt);

  test::runTask(initAppSupportWithPrefsRecovery());

  const QStringList& lines = boot->lines;
  // An assertion and not an expectation, because the lines are then accessed by index.
  ASSERT_EQ(lines.size(), 6) << lines.join('\n').toStdString();
  EXPECT_TRUE(lines[0].startsWith("Corrupt prefs detected: ")) << lines[0].toStdString();
  EXPECT_TRUE(lines[1].startsWith("Corrupt prefs stack:\n"));
  EXPECT_EQ(lines[2], "Deleting corrupt prefs file: " + storePath());
  EXPECT_EQ(lines[3], "Corrupt prefs content kept in: " + storePath() + ".corrupt");
  EXPECT_EQ(lines[4], "Retrying AppSupport.init after prefs delete");
  EXPECT_EQ(lines[5], "AppSupport.init recovered after corrupt prefs");
  EXPECT_EQ(locate<ToolsStorage>()->getStringNullable("ServiceTerminals.keyTerminalId"), std::nullopt);
  QFile kept(corruptPrefsCopyPath());
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  // Although the log speaks of deleting, the content must survive byte for byte under the other
  // name.
  EXPECT_EQ(kept.readAll(), corrupt);
  // Opening the empty store writes nothing; the file is absent until a value is stored.
  EXPECT_FALSE(QFile::exists(storePath()));
}

// A file that cannot be read may still hold the pairing: nothing is deleted or moved, the fault
// is logged and reported, and the session runs on a store in memory that never touches the file.
TEST_F(StorageTest, AnUnreadableFileIsKeptAndTheSessionRunsInMemory) {
  // make brings the fresh application directory into the faulty state; the name labels failures.
  struct Case {
    const char* name;
    std::function<void()> make;
  };
  // A directory in place of the file can be set up without special support. The other faults are
  // added only where the system can produce them.
  std::vector<Case> cases{
      {"a directory in its place", [] { ASSERT_TRUE(QDir().mkpath(storePath() + "/kept")); }},
  };
  if (const QString failing = test::fileThatFailsToRead(); !failing.isEmpty()) {
    // The path is captured by value because the variable ends with the if statement, before the
    // case runs.
    cases.push_back({"an I/O error", [failing] { ASSERT_TRUE(QFile::link(failing, storePath())); }});
  }
  // Some accounts, such as root, can read a file whatever its permissions say; for them this case
  // would test nothing.
  if (test::readPermissionBindsThisProcess()) {
    cases.push_back({"no read permission", [] {
                       writeStoreFile(R"({"a":"b"})");
                       QFile(storePath()).setPermissions({});
                     }});
  }
  const auto crashes = test::recordCrashes();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs an empty directory, a cleared crash list and an unopened storage, or results
    // of the previous one would leak into it.
    QDir(test::testAppDataDir()).removeRecursively();
    QDir().mkpath(test::testAppDataDir());
    c.make();
    // Taken after the fault is in place, so a later difference can come only from the recovery or
    // the write that follows.
    const QStringList before = appDataEntries();
    const auto boot = recordBootLines();
    crashes->exceptions.clear();
    Registry::instance().unregister<ToolsStorage>();
    Registry::instance().registerLazySingleton<ToolsStorage>();

    test::runTask(initAppSupportWithPrefsRecovery());

    const QStringList& lines = boot->lines;
    ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[0].startsWith("Unreadable prefs detected: Cannot read " + storePath()))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith("nothing deleted, store kept in memory for this session"));
    ASSERT_EQ(crashes->exceptions.size(), 1u);
    EXPECT_TRUE(crashes->exceptions[0].message.contains("Cannot read"));
    auto storage = locate<ToolsStorage>();
    storage->putString("ServiceTerminals.keyTerminalId", "new");
    EXPECT_EQ(storage->getString("ServiceTerminals.keyTerminalId"), "new");
    // Checked after a successful write: the value is held in memory, and no store, copy or
    // temporary file has appeared beside the faulty one.
    EXPECT_EQ(appDataEntries(), before);
    // Gives access back after the case that took the permissions away.
    QFile(storePath()).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  }
}

// The corrupt file cannot be moved aside either: the session keeps its values in memory.
TEST_F(StorageTest, AStoreThatCannotBeMovedAsideIsKeptInMemory) {
  writeStoreFile("not json");
  // An immutable directory blocks creating, renaming and removing entries, while the file inside
  // stays readable. The content is therefore recognised as corrupt but cannot be moved.
  if (!test::setImmutable(test::testAppDataDir(), true)) {
    GTEST_SKIP() << "no immutable flag on this file system";
  }
  const auto boot = recordBootLines();
  test::runTask(initAppSupportWithPrefsRecovery());
  // Lifted before the checks, so that a failed one cannot leave behind a directory that resists
  // cleaning up.
  test::setImmutable(test::testAppDataDir(), false);

  EXPECT_TRUE(boot->lines.last().startsWith("Prefs recovery failed, store kept in memory: "))
      << boot->lines.join('\n').toStdString();
  auto storage = locate<ToolsStorage>();
  storage->putString("ServicePayloads.keyPayload", "{}");
  EXPECT_EQ(storage->getString("ServicePayloads.keyPayload"), "{}");
  EXPECT_TRUE(
      logLines().contains("ToolsStorage store kept in memory only; values are lost at exit"));
  // The directory was writable again when the value was put, yet the file is unchanged: the choice
  // for memory holds for the whole session.
  EXPECT_EQ(storeFile(), "not json");
}

// A writer killed at random points never leaves a torn file behind.
TEST_F(StorageTest, KillMidWriteLeavesOldOrNewContent) {
  for (int round = 0; round < 5; ++round) {
    QProcess writer;
    writer.start(GS_HELPER_storage_writer, {storePath()});
    // The first output shows that the writer is running; without this wait the kill could come
    // before it had started to write.
    ASSERT_TRUE(writer.waitForReadyRead(10000));
    // The delay grows from 20 through 57, 94 and 131 to 168 milliseconds, so the kill lands at
    // different points of the writer's work.
    QThread::msleep(20 + 37 * round);
    writer.kill();
    // The process must be gone before the file is read, or it could still be changing it.
    writer.waitForFinished();
    // Passing false turns parser exceptions off: torn content gives a discarded value, and the
    // assertion below can name the round.
    const auto json = nlohmann::json::parse(storeFile().toStdString(), nullptr, false);
    ASSERT_FALSE(json.is_discarded()) << "round " << round;
    EXPECT_TRUE(json.is_object());
  }
}

}  // namespace
}  // namespace gs
