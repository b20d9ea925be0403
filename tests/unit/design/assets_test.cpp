/*
 * Runs the asset service against small files written into the test's asset folder and checks what
 * it then knows. A test writes the files and sets the design configuration first, then calls
 * init(), which goes through the asset list, the preloader and the fonts. Results are read from
 * isAssetExists() and from the captured log, since a file that fails to load is logged and does
 * not stop init().
 */
#include "app/services/service_assets.h"
#include "design_test_support.h"
#include "support/crash/crash_reporter.h"
#include "support/registry/registry.h"
#include "test_env.h"

#include <gtest/gtest.h>

namespace gs {
namespace {

// Keeps only the first argument of captured exceptions; failed requests and breadcrumbs are
// dropped.
struct RecordingCrashReporter : CrashReporter {
  bool isEnabled() const override { return true; }
  void captureException(const QString& type, const QString&, const QString&) override {
    exceptions << type;
  }
  void captureFailedRequest(const FailedRequestEvent&) override {}
  void addBreadcrumb(const QString&, const QString&) override {}
  QStringList exceptions;
};

class Assets : public ::testing::Test {
 protected:
  void SetUp() override {
    logs = test::captureLogs();
    test::registerDesignEnvironment();
  }
  void useDesignConfig(const char* design) {
    test::useDesignConfig(test::json(design));
  }
  std::shared_ptr<test::LogCapture> logs;
};

TEST_F(Assets, ListedAssetsAreKnownByPathAndByName) {
  test::writeAsset("assets/build_assets.json",
                   R"({"logo": "assets/images/logo.svg", "gone": "assets/images/gone.png"})");
  test::writeAsset("assets/images/logo.svg", "<svg/>");
  useDesignConfig("{}");
  auto assets = locate<ServiceAssets>();
  test::runTask(assets->init());
  EXPECT_TRUE(assets->isAssetExists("assets/images/logo.svg"));
  EXPECT_TRUE(assets->isAssetExists("logo"));
  // Being listed is not enough: "gone" has no file behind it, so neither its name nor its path is
  // known, and the failure is logged once.
  EXPECT_FALSE(assets->isAssetExists("gone"));
  EXPECT_FALSE(assets->isAssetExists("assets/images/gone.png"));
  EXPECT_FALSE(assets->isAssetExists("assets/images/never_requested.png"));
  EXPECT_EQ(logs->matching("Ошибка при загрузке файла: assets/images/gone.png. Файл не "
                           "существует или недоступен.")
                .size(),
            1);
}

TEST_F(Assets, PreloaderFromAUrlIsLookedUpAmongTheImages) {
  test::writeAsset("assets/build_assets.json", "");
  test::writeAsset("assets/images/loader.svg", "<svg/>");
  // Only the last part of the URL counts: "loader.svg" is looked up as assets/images/loader.svg.
  useDesignConfig(R"({"preloader_file": "https://cdn.example.invalid/anim/loader.svg"})");
  auto assets = locate<ServiceAssets>();
  test::runTask(assets->init());
  EXPECT_TRUE(assets->isAssetExists("assets/images/loader.svg"));
  EXPECT_EQ(logs->matching("ServiceAssets.init: load preloader loader.svg").size(), 1);
}

TEST_F(Assets, AnUnreadableListIsReportedAndTheRestGoesOn) {
  auto reporter = std::make_shared<RecordingCrashReporter>();
  // Registered before init(), so the failure of the list is reported to this object.
  Registry::instance().registerInstance<CrashReporter>(reporter);
  // A number stands where a path string is expected, which makes the list unusable although it is
  // valid JSON.
  test::writeAsset("assets/build_assets.json", R"({"logo": 5})");
  useDesignConfig("{}");
  auto assets = locate<ServiceAssets>();
  test::runTask(assets->init());
  EXPECT_EQ(logs->matching("Failed load assets").size(), 1);
  EXPECT_EQ(reporter->exceptions, QStringList{"Failed load assets"});
  EXPECT_EQ(logs->matching("ServiceAssets.init: loadFonts done").size(), 1);
}

TEST_F(Assets, SecondInitLoadsNothing) {
  test::writeAsset("assets/build_assets.json", R"({"logo": "assets/images/logo.svg"})");
  useDesignConfig("{}");
  auto assets = locate<ServiceAssets>();
  test::runTask(assets->init());
  // The count after the first init() is the baseline. Comparing with it avoids depending on how
  // many files one run tries to load.
  const auto attempts = logs->matching("Попытка загрузить файл").size();
  test::runTask(assets->init());
  EXPECT_EQ(logs->matching("Попытка загрузить файл").size(), attempts);
  EXPECT_EQ(logs->matching("Skip - already init").size(), 1);
}

}  // namespace
}  // namespace gs
