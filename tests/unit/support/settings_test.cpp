/*
 * Checks how settings are read from a JSON file and where that file is looked for. loadFrom()
 * returns its problems as a list of texts instead of throwing, and the values then show through
 * the getters of the one shared Settings object. Each load has to replace the values of the one
 * before.
 */
#include "support/settings/settings.h"
#include "test_env.h"

#include <QFile>

#include <gtest/gtest.h>

namespace gs {
namespace {

// Each call replaces the same file, since WriteOnly truncates it. The QFile closes on return, so
// the content is written out before the caller loads the path.
QString writeFile(const QByteArray& content) {
  const QString path = test::testDocumentsDir() + "/settings.json";
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  file.write(content);
  return path;
}

TEST(Settings, ReadsKnownTextValues) {
  auto& settings = Settings::instance();
  const auto problems = settings.loadFrom(writeFile(
      R"({"auth_base_url": "https://auth.test", "default_settings_pin": "1234", "figma_token": "t"})"));
  EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
  EXPECT_EQ(settings.authBaseUrl(), "https://auth.test");
  EXPECT_EQ(settings.defaultSettingsPin(), "1234");
  EXPECT_EQ(settings.figmaToken(), "t");
  EXPECT_EQ(settings.terminalsBaseUrl(), "") << "an absent setting has no built-in value";
}

TEST(Settings, ProblemsAreReportedAndLeaveValuesUnset) {
  struct Case {
    QByteArray content;
    QString problem;
  };
  const Case cases[] = {
      {R"({"auth_base_url": "https://a", "colour": "red"})", "unknown setting \"colour\" ignored"},
      {R"({"default_settings_pin": 1234})", "setting \"default_settings_pin\" must be a text"},
      {R"({"auth_base_url": "https://a", )", "is not a JSON object; every setting is unset"},
      {R"(["auth_base_url"])", "is not a JSON object; every setting is unset"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content.toStdString());
    const auto problems = Settings::instance().loadFrom(writeFile(c.content));
    // A file that is broken as a whole gives one message too, not one for each setting.
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].contains(c.problem)) << problems[0].toStdString();
    // The number 1234 is not converted to a text; the setting stays empty.
    EXPECT_EQ(Settings::instance().defaultSettingsPin(), "");
  }
  const auto missing = Settings::instance().loadFrom(test::testDocumentsDir() + "/none.json");
  ASSERT_EQ(missing.size(), 1);
  EXPECT_TRUE(missing[0].contains("cannot be read"));
  EXPECT_EQ(Settings::instance().authBaseUrl(), "");
}

TEST(Settings, PathComesFromTheEnvironment) {
  qputenv(Settings::kPathVariable, "/etc/guest-screen.json");
  EXPECT_EQ(Settings::configuredPath(), "/etc/guest-screen.json");
  // Without the variable the default path applies; removing it also keeps it from tests that run
  // later in this process.
  qunsetenv(Settings::kPathVariable);
  EXPECT_TRUE(Settings::configuredPath().endsWith("guest-screen/settings.json"));
}

}  // namespace
}  // namespace gs
