/*
 * Exercises the terminal, payload and token services over one real storage file. SetUp registers
 * them lazily and initialises the storage, after which a test calls init on the services it needs.
 * A restart is imitated by resetting the registry and opening the same file again, so values found
 * afterwards came from disk and not from memory. The log recorder is replaced at the same time,
 * and tests search it for the expected lines and for leaked tokens.
 */
#include "app/services/service_auth.h"
#include "app/services/service_payloads.h"
#include "app/services/service_terminals.h"
#include "fake_backend.h"
#include "recorders.h"
#include "support/registry/registry.h"
#include "support/storage/tools_storage.h"
#include "test_env.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace gs {
namespace {

class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    logs = test::recordLogs();
    openStore();
  }
  // A fresh registry over the same store file, as after a restart.
  void restart() {
    Registry::instance().reset();
    logs = test::recordLogs();
    openStore();
  }
  void openStore() {
    auto& registry = Registry::instance();
    registry.registerLazySingleton<ToolsStorage>();
    registry.registerLazySingleton<ServiceTerminals>();
    registry.registerLazySingleton<ServicePayloads>();
    registry.registerLazySingleton<ServiceAuth>();
    // The storage refuses access before its init, so this must finish before a service reads or
    // writes through it.
    test::runTask(locate<ToolsStorage>()->init());
  }
  // A file that is missing or cannot be opened reads as empty, which callers treat as not written
  // yet.
  static QByteArray storeFile() {
    QFile file(QDir(test::testAppDataDir()).filePath("shared_preferences.json"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  std::shared_ptr<test::RecordingLogOutput> logs;
};

TEST_F(ServicesTest, TerminalIdIsMadeOnceAndKept) {
  locate<ServiceTerminals>()->init();
  const QString id = locate<ServiceTerminals>()->terminalId();
  // Describes a random (version 4) UUID in lower case: the third group starts with 4 and the
  // fourth with 8, 9, a or b.
  EXPECT_TRUE(
      QRegularExpression("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$")
          .match(id)
          .hasMatch())
      << id.toStdString();
  // Clearing the payload and the tokens must leave the terminal id alone, as the restart below
  // confirms.
  locate<ServicePayloads>()->clear();
  locate<ServiceAuth>()->clearApp();
  restart();
  locate<ServiceTerminals>()->init();
  EXPECT_EQ(locate<ServiceTerminals>()->terminalId(), id);
}

TEST_F(ServicesTest, PayloadIsStoredRestoredAndRemoved) {
  auto payloads = locate<ServicePayloads>();
  payloads->init();
  EXPECT_FALSE(payloads->pluginConnectionData());
  const RootPayload root = RootPayload::fromJson(test::FakeBackend::sampleRootPayload(1));
  payloads->setData(root);
  EXPECT_EQ(logs->linesContaining("Вызван {\"seconds_left\":1,\"payload\":").size(), 1);

  restart();
  // The service is located again because the pointer taken earlier belongs to the registry before
  // the reset.
  locate<ServicePayloads>()->init();
  ASSERT_TRUE(locate<ServicePayloads>()->pluginConnectionData());
  EXPECT_EQ(locate<ServicePayloads>()->pluginConnectionData()->toJson(), root.toJson());

  locate<ServicePayloads>()->clear();
  EXPECT_EQ(logs->linesContaining("Вызван null").size(), 1);
  // Another restart shows that clear removed the stored record too, not just the copy in memory.
  restart();
  locate<ServicePayloads>()->init();
  EXPECT_FALSE(locate<ServicePayloads>()->pluginConnectionData());
}

TEST_F(ServicesTest, BadStoredPayloadFailsInitAndStaysUntilReplaced) {
  // The record is valid JSON without its payload part, so it fails in decoding. The failed init
  // must leave the text in the storage.
  locate<ToolsStorage>()->putString(ServicePayloads::keyPayload, R"({"seconds_left":1})");
  EXPECT_THROW(locate<ServicePayloads>()->init(), FormatError);
  EXPECT_FALSE(locate<ServicePayloads>()->pluginConnectionData());
  EXPECT_EQ(locate<ToolsStorage>()->getString(ServicePayloads::keyPayload),
            R"({"seconds_left":1})");
}

TEST_F(ServicesTest, TokensAreStoredProtectedLoggedMaskedAndClearedWithThePayload) {
  auto auth = locate<ServiceAuth>();
  test::FakeBackend backend;
  const AuthData data = AuthData::fromJson(backend.issueToken());
  auth->setAuthData(data);
  // Stored next to the tokens so that clearApp below can be seen to remove both.
  locate<ServicePayloads>()->setData(RootPayload::fromJson(test::FakeBackend::sampleRootPayload()));
  EXPECT_TRUE(auth->isContainsToken());
  // Waits for the content to reach the disk. On a file still empty, the two searches below would
  // pass without proving anything.
  ASSERT_TRUE(test::runUntil([&] { return !storeFile().isEmpty(); }));
  EXPECT_FALSE(storeFile().contains(data.accessToken.toUtf8()));
  EXPECT_FALSE(storeFile().contains(data.refreshToken.toUtf8()));
  EXPECT_EQ(logs->linesContaining(R"(Вызван {"access_token":"***","expires_in":300)").size(), 1);

  restart();
  locate<ServiceAuth>()->init();
  EXPECT_EQ(locate<ServiceAuth>()->authData(), data);

  locate<ServicePayloads>()->init();
  // Called on the token service alone, yet the payload is expected to go as well.
  locate<ServiceAuth>()->clearApp();
  EXPECT_FALSE(locate<ServiceAuth>()->isContainsToken());
  EXPECT_FALSE(locate<ServicePayloads>()->pluginConnectionData());
  restart();
  locate<ServiceAuth>()->init();
  EXPECT_FALSE(locate<ServiceAuth>()->authData());
  for (const QString& line : logs->lines()) {
    EXPECT_FALSE(line.contains(data.accessToken) || line.contains(data.refreshToken))
        << line.toStdString();
  }
}

TEST_F(ServicesTest, IsContainsTokenWithEitherToken) {
  auto auth = locate<ServiceAuth>();
  EXPECT_FALSE(auth->isContainsToken());
  // A default record has both tokens empty and counts as no token, although a record has been set.
  AuthData data;
  auth->setAuthData(data);
  EXPECT_FALSE(auth->isContainsToken());
  // The refresh token alone is enough, because it can still obtain an access token.
  data.refreshToken = "rt";
  auth->setAuthData(data);
  EXPECT_TRUE(auth->isContainsToken());
}

TEST_F(ServicesTest, StoredTokenRecordThatIsNotJsonFailsInitWithoutQuotingIt) {
  // The closing brace is missing. The JSON parser's own error text can quote what it last read, so
  // passing it on unchanged could put the token in a log.
  locate<ToolsStorage>()->putString(ServiceAuth::keyStorageAuthData,
                                    R"({"access_token":"at-secret-value")");
  try {
    locate<ServiceAuth>()->init();
    FAIL();
  } catch (const FormatError& error) {
    EXPECT_FALSE(error.message().contains("at-secret-value"));
  }
  EXPECT_FALSE(locate<ServiceAuth>()->authData());
}

}  // namespace
}  // namespace gs
