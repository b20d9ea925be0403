/*
 * Loads the repository's own configuration, translation table and pictures through the application
 * services, so a broken or missing asset fails here. The fixture points the asset directory at the
 * shipped files, and each test then locates the service it needs. Tests that depend on the
 * configuration call initFromFile first, because the design and the picture choice follow from it.
 */
#include "app/app_assets.h"
#include "app/services/service_assets.h"
#include "core/services/service_drovik_build_config.h"
#include "core/services/service_drovik_design.h"
#include "core/tools/tools_assets.h"
#include "core/translate/translator_service.h"
#include "design_test_support.h"
#include "support/platform/paths.h"
#include "support/registry/registry.h"
#include "test_env.h"

#include <QDir>
#include <QImage>
#include <QSvgRenderer>

#include <gtest/gtest.h>

namespace gs {
namespace {

// The installation assets of the repository, read as the display reads them.
class ShippedAssets : public ::testing::Test {
 protected:
  // The directories are redirected before a service is registered or located, so later asset reads
  // resolve to the shipped files.
  void SetUp() override {
    Paths::overrideDirectories(test::testDocumentsDir(), test::testAppDataDir(),
                               test::shippedAssetPath({}));
    test::captureLogs();
    test::registerDesignEnvironment();
  }
};

TEST_F(ShippedAssets, BuildConfigurationAppliesABasicDesign) {
  auto service = locate<ServiceDrovikBuildConfig>();
  ASSERT_TRUE(service->initFromFile());
  const DesignConfig& design = locate<ServiceDrovikDesign>()->designConfig();
  EXPECT_TRUE(design.isBasic());
  EXPECT_EQ(design.resolvedBasic().colorGeneralFF1E1E(), QColor("#E4572E"));
  // The promo picture's path follows the applied design, which is why this check comes after
  // initFromFile.
  EXPECT_EQ(designedAsset(), "assets/basic/image_promo.png");
}

TEST_F(ShippedAssets, TranslationTableReadsWithoutErrors) {
  const auto table = locate<TranslatorService>()->readTranslateFile();
  EXPECT_TRUE(table.error.isEmpty()) << qPrintable(table.error);
  // A lower bound, so rows can be added to the table without touching the test.
  EXPECT_GE(table.rows.size(), 3u);
  // The ru cell must exist but may be empty: has_value() is false when the header in force has no
  // ru column.
  for (const auto& row : table.rows) EXPECT_TRUE(row.text("ru").has_value());
}

TEST_F(ShippedAssets, EveryListedImageAndStylePictureLoads) {
  ASSERT_TRUE(locate<ServiceDrovikBuildConfig>()->initFromFile());
  auto assets = locate<ServiceAssets>();
  // init() is a task and has to finish before isAssetExists can be asked about its results.
  test::runTask(assets->init());
  for (const char* name : {"dish_stub", "profile_male", "promo_done", "settings", "close"}) {
    EXPECT_TRUE(assets->isAssetExists(name)) << name;
  }
  for (const char* svg :
       {"assets/icons/settings.32.svg", "assets/icons/close.32.svg", "assets/icons/bug.32.svg",
        "assets/icons/promo_done.svg",
        "assets/images/profile_male.svg", "assets/images/dish_stub.svg"}) {
    // The renderer is invalid when the bytes do not parse as SVG, so this covers the content as
    // well as the path.
    EXPECT_TRUE(QSvgRenderer(ToolsAssets::load(svg)).isValid()) << svg;
  }
  for (const char* png : {"assets/basic/image_promo.png", "assets/classic/image_promo.png",
                          "assets/modern/image_promo.png"}) {
    // Undecodable bytes give a null image rather than an exception.
    EXPECT_FALSE(QImage::fromData(ToolsAssets::load(png)).isNull()) << png;
  }
}

}  // namespace
}  // namespace gs
