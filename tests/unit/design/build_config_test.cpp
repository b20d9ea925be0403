/*
 * Covers the build configuration from its JSON records up to the service that puts one in force,
 * together with the helpers around it for links, secrets and debug switches. Records fill in
 * defaults and refuse wrong types; the service reads a file, builds the design and texts from it,
 * and takes it over only if all of that succeeds. Otherwise the earlier configuration stays, or
 * the built-in one at start. The fixtures register a new environment for each test, and the asset
 * file has to be written before the service reads it.
 */
#include "core/models/build_config.h"
#include "core/services/service_drovik_build_config.h"
#include "core/services/service_drovik_debug.h"
#include "core/services/style_switch.h"
#include "core/tools/link_tools.h"
#include "core/tools/secret_mask.h"
#include "core/translate/app_translates.h"
#include "design_test_support.h"
#include "support/logger/limited_file_output.h"
#include "support/logger/logger_setup.h"
#include "support/registry/registry.h"
#include "support/rest/request_slowdown.h"
#include "support/settings/settings.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace gs {
namespace {

using test::json;

// The slash is added only where it is missing. An empty URL also gets one and becomes "/".
TEST(BuildConfigRecords, ServerUrlGetsATrailingSlash) {
  const struct {
    const char* url;
    const char* expected;
  } cases[] = {{"https://a.invalid", "https://a.invalid/"},
               {"https://a.invalid/", "https://a.invalid/"},
               {"", "/"}};
  for (const auto& c : cases) {
    Json localization = Json::object();
    localization["server_url"] = c.url;
    EXPECT_EQ(Localization::fromJson(localization).serverUrl(), c.expected) << c.url;
  }
}

TEST(BuildConfigRecords, RoundTripWithDefaultsFilledIn) {
  const auto config =
      BuildConfig::fromJson(Json::parse(test::readFixture("design/build_config_modern.json")));
  const Json written = config.toJson();
  EXPECT_EQ(written.at("general_config").at("title"), "Test restaurant");
  // Missing fields are written in two ways: a missing slug comes out as an empty string, while a
  // missing firebase_config is left out altogether.
  EXPECT_EQ(written.at("general_config").at("slug"), "");
  EXPECT_FALSE(written.at("general_config").contains("firebase_config"));
  EXPECT_EQ(written.at("localizations")[0].at("brands")[0].at("company_name"), "");
  EXPECT_EQ(written.at("texts_model"), json(R"({"orderTitle": "Ваш заказ"})"));
  // Reading what was written and writing it again must change nothing, so the defaults are filled
  // in once and then stay. The next check holds the same for an empty document, where every value
  // is a default.
  EXPECT_EQ(BuildConfig::fromJson(written).toJson(), written);
  EXPECT_EQ(BuildConfig::fromJson(json("{}")).toJson(),
            BuildConfig::fromJson(BuildConfig::fromJson(json("{}")).toJson()).toJson());
}

// Values are not converted: the number 1 is no title and an empty object is no list. The last two
// cases put the wrong type deeper down, so nested records must pass their error up.
TEST(BuildConfigRecords, WrongTypesFail) {
  for (const char* text :
       {R"({"localizations": {}})", R"({"texts_model": []})", R"({"general_config": {"title": 1}})",
        R"({"general_config": {"config": {"caps": true, "preset": 5}}})",
        R"({"localizations": [{"brands": [{"config": []}]}]})"}) {
    EXPECT_THROW(BuildConfig::fromJson(json(text)), FormatError) << text;
  }
}

class BuildConfigService : public ::testing::Test {
 protected:
  void SetUp() override {
    logs = test::captureLogs();
    test::registerDesignEnvironment();
  }
  std::shared_ptr<test::LogCapture> logs;
};

TEST_F(BuildConfigService, InitReadsTheInstallationFile) {
  // Written before init(), which reads the file at once.
  test::writeAsset("assets/build_config.json",
                   test::readFixture("design/build_config_modern.json"));
  auto service = locate<ServiceDrovikBuildConfig>();
  test::runTask(service->init());
  EXPECT_TRUE(service->isLoadedFromFile());
  EXPECT_TRUE(isModern());
  EXPECT_EQ(toString(AppTranslates::orderTitle), "Ваш заказ");
  const QStringList lines = logs->messages();
  EXPECT_TRUE(lines.contains("[ServiceDrovikBuildConfig.init] вызван"));
  EXPECT_TRUE(lines.contains("[ServiceDrovikBuildConfig.init] релизный режим"));
  EXPECT_TRUE(lines.contains("[ServiceDrovikBuildConfig.initFromFile] завершен"));
  EXPECT_EQ(logs->matching("[ServiceDrovikBuildConfig.initFromFile] текст файла[").size(), 1);
  // The file's text has just been logged, so this marker must not appear in it.
  EXPECT_TRUE(logs->matching("do-not-log-me").isEmpty());
}

TEST_F(BuildConfigService, AMissingOrBrokenFileIsLoggedAndLeavesThePreviousState) {
  auto service = locate<ServiceDrovikBuildConfig>();
  // A file that cannot be read gives false and a log entry, not an exception. Asking for a
  // configuration when none was loaded does throw.
  EXPECT_FALSE(service->initFromFile()) << "no file";
  EXPECT_FALSE(service->hasBuildConfig());
  EXPECT_THROW(service->getBuildConfig(), StateError);

  const QByteArray modern = test::readFixture("design/build_config_modern.json");
  test::writeAsset("assets/build_config.json", modern);
  ASSERT_TRUE(service->initFromFile());
  // Valid, but over the cap: refused unparsed.
  QByteArray oversized = R"({"general_config": {"config": {"preset": "classic"}}})";
  // Spaces after the object keep the JSON valid, so size is the only ground for refusal. The
  // padding brings the document to exactly one byte over the cap, 262145 bytes.
  oversized.append(ServiceDrovikBuildConfig::kMaxDocumentBytes + 1 - oversized.size(), ' ');
  // The last two documents parse as JSON and fail only later, on a colour that is not hex and on
  // an empty text style. The documents that name a preset say classic, so taking one over even in
  // part would show in isModern().
  for (const QByteArray& broken : {
           oversized,
           QByteArray(R"({"general_config": )"),
           QByteArray(R"(["not an object"])"),
           QByteArray(R"({"general_config": {"config": {"preset": "classic",
                          "banner_label_text_color": "not hex"}}})"),
           QByteArray(R"({"general_config": {"config": {"preset": "classic",
                          "design_config_classic": {"languages": {"ru": {"big": {}}}}}}})"),
       }) {
    test::writeAsset("assets/build_config.json", broken);
    EXPECT_FALSE(service->initFromFile()) << broken.constData();
    EXPECT_TRUE(isModern()) << broken.constData();
    EXPECT_EQ(toString(AppTranslates::orderTitle), "Ваш заказ") << broken.constData();
  }
  // One error for the missing file at the start and one for each of the five broken documents.
  EXPECT_EQ(logs->matching("[ServiceDrovikBuildConfig.initFromFile] Ошибка").size(), 6);
  // Only the oversized document may fail because of its size; the others must get as far as their
  // own error.
  EXPECT_EQ(std::count_if(logs->events.begin(), logs->events.end(),
                          [](const LogEvent& event) {
                            return event.error && event.error->contains("is larger than 262144 bytes");
                          }),
            1);
  // The failures leave nothing behind that would keep a good file from loading.
  test::writeAsset("assets/build_config.json", modern);
  EXPECT_TRUE(service->initFromFile());
}

// At start nothing is in force yet: a file whose design cannot be built leaves the built-in
// configuration, so the readers after it (fonts, assets, texts) still work.
TEST_F(BuildConfigService, AFileWhoseDesignCannotBeBuiltAtStartLeavesTheBuiltInConfiguration) {
  test::writeAsset("assets/build_config.json",
                   R"({"general_config": {"config": {"preset": "classic",
                       "design_config_classic": {"languages": {"ru": {"big": {}}}}}}})");
  auto service = locate<ServiceDrovikBuildConfig>();
  test::runTask(service->init());
  // The flag tells the two outcomes apart: a configuration is in force, but it did not come from
  // the file.
  EXPECT_FALSE(service->isLoadedFromFile());
  ASSERT_TRUE(service->hasBuildConfig()) << logs->messages().join('\n').toStdString();
  EXPECT_EQ(service->getBuildConfig().toJson(), service->debugConfig().toJson());
  EXPECT_EQ(logs->matching("[ServiceDrovikBuildConfig.initFromFile] дизайн файла не собран, "
                           "подстановка встроенного конфига")
                .size(),
            1);
}

TEST_F(BuildConfigService, DebugAccessComesFromTheSettings) {
  // Without settings both values are empty, so no address or key is built in.
  EXPECT_EQ(ServiceDrovikBuildConfig::defaultDebugUrl(), "");
  EXPECT_EQ(ServiceDrovikBuildConfig::defaultDebugSecret(), "");
  Settings::instance().loadJson(json(R"({"config_backend_url": "https://cfg.example.invalid/",
      "config_app_id": "0d9c", "config_backend_api_key": "abcd1234.key", "dev_web_host":
      "https://dev.example.invalid"})"));
  // The address is the backend URL, the fixed API path and the app id, with a closing slash. The
  // key gets the "Api-Key " prefix, so it can be sent as the authorization header unchanged.
  EXPECT_EQ(ServiceDrovikBuildConfig::defaultDebugUrl(),
            "https://cfg.example.invalid/api/v01/config-app/0d9c/");
  EXPECT_EQ(ServiceDrovikBuildConfig::defaultDebugSecret(), "Api-Key abcd1234.key");
  const BuildConfig fallback = ServiceDrovikBuildConfig().debugConfig();
  EXPECT_EQ(fallback.generalConfig().toJson().at("deep_link_schema"), "drovik://");
  EXPECT_EQ(fallback.generalConfig().config().text("code_type"), "qr");
  ASSERT_EQ(fallback.localizations().size(), 1u);
  // The host stands as it was set, without the slash that Localization::fromJson() adds.
  EXPECT_EQ(fallback.localizations()[0].serverUrl(), "https://dev.example.invalid");
  EXPECT_EQ(fallback.localizations()[0].brands().size(), 1u);

  ServiceDrovikBuildConfig service;
  EXPECT_FALSE(service.designImageBase()) << "only while the backend configuration is in force";
  service.setBackendConfigActive(true);
  // The base comes without the trailing slash of the setting, although the setting was written
  // with one.
  EXPECT_EQ(service.designImageBase(), "https://cfg.example.invalid");
}

// The two versions differ for a link with one leading slash: LinkDesign joins it with a single
// slash, LinkCore leaves two. Both keep an empty link empty and leave a link with its own scheme
// alone, whatever the case of its letters. For "//a.png" both end up with two slashes.
TEST(LinkTools, MakesDesignPathsAbsolute) {
  const struct {
    const char* link;
    const char* base;
    const char* design;
    const char* core;
  } cases[] = {
      {"/img/a.png", "https://h.invalid/", "https://h.invalid/img/a.png",
       "https://h.invalid//img/a.png"},
      {"img/a.png", "https://h.invalid/", "https://h.invalid/img/a.png",
       "https://h.invalid/img/a.png"},
      {"HTTPS://cdn.invalid/a.png", "https://h.invalid/", "HTTPS://cdn.invalid/a.png",
       "HTTPS://cdn.invalid/a.png"},
      {"", "https://h.invalid/", "", ""},
      {"//a.png", "https://h.invalid/", "https://h.invalid//a.png", "https://h.invalid//a.png"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LinkDesign::useGlobalLinkIfNeed(c.link, c.base), c.design) << c.link;
    EXPECT_EQ(LinkCore::useGlobalLinkIfNeed(c.link, c.base), c.core) << c.link;
  }
}

// The key is masked at any depth, inside lists too, and a number is replaced by the mask string
// just like a text.
TEST(SecretMask, MasksTheKeyInJsonAndInText) {
  const Json masked = SecretMask::maskKey(
      json(R"({"a": {"click_house_password": "p1"}, "b": [{"click_house_password": 2}]})"),
      "click_house_password");
  EXPECT_EQ(masked.dump().find("p1"), std::string::npos);
  EXPECT_EQ(masked.at("b")[0].at("click_house_password"), SecretMask::kMask.toStdString());
  // The text form is harder to search: a space before the colon, an escaped quote inside the value
  // and a number without quotes. Ending the value at the escaped quote would leave its tail in the
  // log. The neighbouring "x" must stay as it was.
  const QString text = SecretMask::maskKeyInText(
      R"({"click_house_password" : "p\"1", "x": 1, "click_house_password":42})",
      "click_house_password");
  EXPECT_FALSE(text.contains("p\\\"1"));
  EXPECT_FALSE(text.contains("42"));
  EXPECT_TRUE(text.contains(R"("x": 1)"));
}

class DrovikDebug : public ::testing::Test {
 protected:
  void SetUp() override { test::registerDesignEnvironment(); }
};

// A delay applies only when the switch is on, a URL fragment is set and the time is a whole
// number. If one of them is lacking, the delay reads as 0.
TEST_F(DrovikDebug, SlowRequestRuleNeedsSwitchFragmentAndWholeMilliseconds) {
  auto debug = locate<ServiceDrovikDebug>();
  EXPECT_EQ(RequestSlowdown::slowRequestsMs(), 0);
  debug->setSlowRequests(true);
  debug->setSlowRequestsMs("1500");
  EXPECT_EQ(RequestSlowdown::slowRequestsMs(), 0) << "no URL fragment yet";
  debug->setSlowRequestsUrl("/terminals");
  EXPECT_EQ(RequestSlowdown::slowRequestsMs(), 1500);
  EXPECT_EQ(RequestSlowdown::slowRequestsUrl(), "/terminals");
  // "1.5" is not rounded to 1 or 2; it turns the rule off, and the fragment then reads as empty as
  // well.
  debug->setSlowRequestsMs("1.5");
  EXPECT_EQ(RequestSlowdown::slowRequestsMs(), 0);
  EXPECT_EQ(RequestSlowdown::slowRequestsUrl(), "");
  debug->setSlowRequestsMs("200");
  debug->setSlowRequests(false);
  EXPECT_EQ(RequestSlowdown::slowRequestsMs(), 0);
  // The typed text is kept apart from the rule in force, so it survives while the switch is off.
  EXPECT_EQ(debug->getSlowRequestsMs(), "200") << "stored as typed";
}

TEST_F(DrovikDebug, LogFileSwitchIsStoredAndApplied) {
  registerLogger(false);
  auto debug = locate<ServiceDrovikDebug>();
  // The same call toggles: the first one registers the file output and the second removes it
  // again, so the stored switch and the registry stay in step.
  test::runTask(debug->switchSavedLogsInFile());
  EXPECT_TRUE(debug->isSavedLogsInFile());
  EXPECT_TRUE(Registry::instance().isRegistered<LimitedFileOutput>());
  test::runTask(debug->switchSavedLogsInFile());
  EXPECT_FALSE(debug->isSavedLogsInFile());
  EXPECT_FALSE(Registry::instance().isRegistered<LimitedFileOutput>());
}

TEST_F(DrovikDebug, DebugModeNeedsTheInstallationSourceSwitchOff) {
  auto debug = locate<ServiceDrovikDebug>();
  // The wish for debug mode is remembered but has no effect while the installation source is in
  // use. Once that switch is off, debug mode is on without being asked for again.
  debug->setDebugEnabled(true);
  EXPECT_FALSE(debug->isDebugEnabled());
  debug->setUseInstallationSource();
  EXPECT_TRUE(debug->isDebugEnabled());
  debug->setDebugEnabled(false);
  EXPECT_FALSE(debug->isDebugEnabled());
}

}  // namespace
}  // namespace gs
