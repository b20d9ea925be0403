/*
 * Drives the design service the way the application does: a build configuration goes in as JSON,
 * and the outcome is read through the style switches, the small helper functions and the design
 * held by the service. The services are found through the registry, so the fixture must register
 * the environment before a test body runs. Together the tests pin down the precedence between
 * default layer, build layer, palette, language overrides, global styles and overrides set at run
 * time. Rules that show only in the log are checked through the captured lines.
 */
#include "app/app_assets.h"
#include "app/services/service_display_scale.h"
#include "core/services/event_design_update.h"
#include "core/services/service_drovik_build_config.h"
#include "core/services/service_drovik_debug.h"
#include "core/services/service_drovik_design.h"
#include "core/services/style_switch.h"
#include "design_test_support.h"
#include "support/events/tools_event_bus.h"
#include "support/registry/registry.h"

#include <gtest/gtest.h>

namespace gs {
namespace {

using test::json;

class DesignService : public ::testing::Test {
 protected:
  // The capture is installed first, so that lines logged while the environment is being registered
  // can reach it too.
  void SetUp() override {
    logs = test::captureLogs();
    test::registerDesignEnvironment();
  }

  // Applies a build configuration whose design is `design`.
  void useDesignConfig(const char* design) {
    test::useDesignConfig(json(design));
  }

  // Returns a reference to what the service holds, so tests that apply a second design call it
  // again instead of keeping the earlier result.
  const DesignConfig& current() { return locate<ServiceDrovikDesign>()->designConfig(); }

  // Which function of the style switch runs.
  static QString switched() {
    return configSwitch([](const DesignConfigBasic&) { return QStringLiteral("basic"); },
                        [](const DesignConfigClassic&) { return QStringLiteral("classic"); },
                        [](const DesignConfigModern&) { return QStringLiteral("modern"); });
  }

  // Shared with the logger that writes into it, so a test can read the lines after the calls it
  // checks.
  std::shared_ptr<test::LogCapture> logs;
};

TEST_F(DesignService, BeforeAnyBuildConfigurationViewsSeeTheBuiltInBasicStyle) {
  EXPECT_EQ(switched(), "basic");
  EXPECT_EQ(configSwitch([](const DesignConfigBasic& b) { return b.colorGeneralFF1E1E(); },
                         [](const DesignConfigClassic& c) { return c.colorGeneralD1B155(); },
                         [](const DesignConfigModern& m) { return m.colorGeneralFF6060(); })
                .rgba(),
            0xFFFF1E1E);
}

// The rows run one after another against the same service, so they also show that nothing lingers
// from the row before: dark from the classic row must be gone in the basic one. Classic is dark
// unless color_theme says otherwise, and a preset in the wrong case ends up in the basic function.
TEST_F(DesignService, PresetSelectsTheStyleFunction) {
  const struct {
    const char* design;
    const char* function;
    ColorTheme theme;
    double divider;
  } cases[] = {
      {R"({"preset": "modern"})", "modern", ColorTheme::light, 2.0},
      {R"({"preset": "classic"})", "classic", ColorTheme::dark, 1.5},
      {R"({"preset": "basic"})", "basic", ColorTheme::light, 1.0},
      {R"({"preset": "Classic"})", "basic", ColorTheme::light, 1.0},
      {R"({"preset": "classic", "color_theme": "light"})", "classic", ColorTheme::light, 1.5},
  };
  for (const auto& c : cases) {
    useDesignConfig(c.design);
    EXPECT_EQ(switched(), c.function) << c.design;
    EXPECT_EQ(getColorTheme(), c.theme) << c.design;
    EXPECT_EQ(isDark(), c.theme == ColorTheme::dark) << c.design;
    EXPECT_EQ(dividerSize(), c.divider) << c.design;
  }
}

// The dark palette only fills what the configuration leaves open: "general" keeps its configured
// green, while the basic colour comes from the palette as 202020.
TEST_F(DesignService, ThemeChoosesThePaletteAndTheConfigurationWinsOverIt) {
  useDesignConfig(R"({"color_theme": "dark", "design_config_basic": {"general": "#00FF00"}})");
  const DesignConfigBasic& basic = current().resolvedBasic();
  EXPECT_EQ(basic.colorGeneralFF1E1E().rgba(), 0xFF00FF00);
  EXPECT_EQ(basic.colorBasicF8F8F8().rgba(), 0xFF202020) << "dark palette";
  // Compares addresses, not values: the stored pointer must lead to the very object that
  // resolvedBasic() returned.
  EXPECT_EQ(dynamic_cast<const DesignConfigBasic*>(current().designConfigBasic().get()), &basic)
      << "stored resolved after a rebuild";
}

// Layers are merged by top-level key, not in depth. Setting only "plain_2" discards the default
// layer's whole basic style, and the palette fills the gaps. The preset, which the build does not
// mention, survives from the default layer.
TEST_F(DesignService, AStyleObjectOfTheBuildLayerReplacesTheDefaultOneWhole) {
  useDesignConfig(R"({"design_config_basic": {"plain_2": "#123456"}})");
  const DesignConfigBasic& basic = current().resolvedBasic();
  EXPECT_EQ(basic.colorPlain000000().rgba(), 0xFF123456);
  EXPECT_EQ(basic.colorPlainFFFFFF().rgba(), 0xFFFEFEFE) << "from the light palette, not #FFFFFF";
  EXPECT_EQ(current().preset(), "basic") << "from the default layer";
}

TEST_F(DesignService, RussianOverridesReplaceTextStylesAndAreLogged) {
  useDesignConfig(R"({"preset": "classic", "design_config_classic": {"languages": {"ru": {
                 "big": {"font_family": "Ru", "size": 77}}, "en": {
                 "small": {"font_family": "En"}}}}})");
  const DesignConfigClassic& classic = current().resolvedClassic();
  EXPECT_EQ(classic.styleBig110().family, "Ru");
  EXPECT_EQ(classic.styleBig110().size, 77.0);
  EXPECT_EQ(classic.styleSmall12().family, "Pragmatica");
  EXPECT_EQ(logs->matching("languageCode[ru]").size(), 1);
  const QStringList replaced = logs->matching("Замена key[");
  // Must stop the test on a mismatch, since the lines below index the first element.
  ASSERT_EQ(replaced.size(), 1);
  // The old value is logged as null because the configuration set no "big" of its own, although
  // the resolved style would still have had one from the defaults.
  EXPECT_TRUE(replaced[0].contains(
      QStringLiteral("Замена key[big]     [null] -> [{\"font_family\":\"Ru\",\"size\":77}]")))
      << qPrintable(replaced[0]);
  EXPECT_TRUE(replaced[0].startsWith("[ServiceDrovikDesign.createDesignConfig] "));
}

// The style named by the preset takes the global fonts and colours. The other styles keep their
// own, as do keys the global styles do not name, such as the basic colour F0F0F0.
TEST_F(DesignService, GlobalStylesAreLaidOnlyOverTheActiveStyle) {
  useDesignConfig(R"({"preset": "modern", "font_styles": {"small": {"font_family": "G", "size": 9}},
                  "color_styles": {"general": "#0000FF"}})");
  EXPECT_EQ(current().resolvedModern().styleSmall12().family, "G");
  EXPECT_EQ(current().resolvedModern().colorGeneralFF6060().rgba(), 0xFF0000FF);
  EXPECT_EQ(current().resolvedBasic().colorGeneralFF1E1E().rgba(), 0xFFFF1E1E);
  EXPECT_EQ(current().resolvedModern().colorBasicF0F0F0().rgba(), 0xFFF0F0F0);

  // With this preset the views run the basic function, yet basic does not count as active, so the
  // global colour is not laid over it either.
  useDesignConfig(R"({"preset": "Classic", "color_styles": {"general": "#0000FF"}})");
  EXPECT_EQ(current().resolvedBasic().colorGeneralFF1E1E().rgba(), 0xFFFF1E1E)
      << "an unknown preset has no active style";
}

// The three setter calls post one update each, and clearing an override counts as a change too.
TEST_F(DesignService, OverridesWinAndPostADesignUpdate) {
  int updates = 0;
  auto subscription = locate<ToolsEventBus>()->subscribe<EventDesignUpdate>(
      [&](const EventDesignUpdate&) { ++updates; });
  useDesignConfig(R"({"preset": "modern"})");
  EXPECT_EQ(updates, 0) << "a new build configuration posts nothing itself";
  auto design = locate<ServiceDrovikDesign>();
  design->setDesignConfigType(QStringLiteral("classic"));
  design->setDesignConfigColor(ColorTheme::light);
  EXPECT_EQ(switched(), "classic");
  EXPECT_EQ(getColorTheme(), ColorTheme::light);
  // An empty value removes the override, and the preset of the build configuration shows through
  // again.
  design->setDesignConfigType(std::nullopt);
  EXPECT_EQ(switched(), "modern");
  EXPECT_EQ(updates, 3);
  // The handler refers to the local counter, so it has to leave the bus before the test returns.
  subscription->unsubscribe();
}

TEST_F(DesignService, DefaultConfigSwitchIgnoresTheBuildDesign) {
  // Set before the design is applied, so that it already holds when the design is built.
  locate<ServiceDrovikDebug>()->setUseDefaultConfig(true);
  useDesignConfig(R"({"preset": "modern", "caps": false})");
  EXPECT_EQ(switched(), "basic");
  EXPECT_TRUE(current().isDefaultUpperCase());
  // An override set at run time still works, because only the design of the build is ignored.
  locate<ServiceDrovikDesign>()->setDesignConfigType(QStringLiteral("modern"));
  EXPECT_EQ(switched(), "modern");
}

// The second design fails deep inside, where the Russian "big" style has no font family. Its valid
// preset "classic" must not take effect either, so neither the service nor the stored build
// configuration may change before the whole design has been read.
TEST_F(DesignService, ADesignThatFailsToParseNeverReplacesTheOneInForce) {
  useDesignConfig(R"({"preset": "modern"})");
  EXPECT_THROW(useDesignConfig(R"({"preset": "classic", "design_config_classic": {"languages": {
                  "ru": {"big": {"size": 10}}}}})"),
               FormatError);
  EXPECT_EQ(switched(), "modern");
  EXPECT_EQ(locate<ServiceDrovikBuildConfig>()->getBuildConfig().generalConfig().config().preset(),
            "modern")
      << "the build configuration is kept with its design";
}

TEST_F(DesignService, ResultLogMasksTheClickHousePassword) {
  useDesignConfig(R"({"click_house_password": "s3cret-pass"})");
  EXPECT_TRUE(logs->matching("s3cret-pass").isEmpty());
  // Guards the check above, which would also pass if no result had been logged at all.
  EXPECT_FALSE(logs->matching("результат ").isEmpty());
}

// On this screen the font factor is 1080 / 768 = 1.40625, so size 20 becomes 28.125. The spacing
// stays at 0.4 pixels; taken again as 2 percent of the new size it would be 0.5625. A style
// without a size is scaled as if it were 28, giving 39.375.
TEST_F(DesignService, TextSwitchScalesTheSizeByTheFontFactor) {
  locate<ServiceDisplayScale>()->init(QSizeF(1920, 1080), 1.0);
  const TextStyle scaled =
      textSwitch([](const DesignConfigBasic& b) { return b.styleMedium20(); },
                 [](const DesignConfigClassic& c) { return c.styleMedium20(); },
                 [](const DesignConfigModern& m) { return m.styleMedium20(); });
  EXPECT_DOUBLE_EQ(*scaled.size, 20 * 1.40625);
  EXPECT_DOUBLE_EQ(*scaled.letterSpacing(), 0.4) << "the spacing in pixels stays";
  EXPECT_DOUBLE_EQ(*scaledTextStyle(TextStyle{}).size, 28 * 1.40625);
}

TEST_F(DesignService, OnlyOneStyleBuildersAndDesignedAsset) {
  useDesignConfig(R"({"preset": "modern"})");
  EXPECT_EQ(onlyModern([] { return 7; }), 7);
  // For a style that is not active the builder is skipped and the default value of its result type
  // is returned, which is 0 for an int.
  EXPECT_EQ(onlyBasic([] { return 7; }), 0);
  EXPECT_EQ(designedAsset(), "assets/modern/image_promo.png");
  // The capital letter makes the preset unknown, so the basic builder and the basic asset are
  // chosen, and "no" leaves the text in its own case.
  useDesignConfig(R"({"preset": "Modern", "caps": "no"})");
  EXPECT_EQ(onlyBasic([] { return 7; }), 7);
  EXPECT_EQ(designedAsset(), "assets/basic/image_promo.png");
  EXPECT_EQ(toUpperCaseIfDefault(QStringLiteral("Итого")), "Итого");
}

}  // namespace
}  // namespace gs
