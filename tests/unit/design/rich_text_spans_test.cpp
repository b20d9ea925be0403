/*
 * Checks how marked-up text turns into coloured runs and then into one layout string with format
 * ranges. The span tests build items, hand them with a base style to buildSpans, and compare text,
 * colour and tap flags. Run colours depend on the build configuration in force, so a test that
 * needs a certain preset applies it before building spans. The dish name test needs no services
 * and runs without the fixture.
 */
#include "core/services/service_drovik_build_config.h"
#include "core/translate/rich_text_split.h"
#include "core/translate/tools_rich_text.h"
#include "design_test_support.h"
#include "support/registry/registry.h"

#include <gtest/gtest.h>

namespace gs {
namespace {

using namespace ToolsRichText;

class RichTextSpans : public ::testing::Test {
 protected:
  void SetUp() override {
    test::captureLogs();
    test::registerDesignEnvironment();
  }
  // Sends the preset through the same JSON shape as a real build configuration; it replaces the
  // current one, so a test may switch presets midway.
  void applyPreset(const char* preset) {
    Json build = Json::object();
    build["general_config"]["config"]["preset"] = preset;
    locate<ServiceDrovikBuildConfig>()->setBuildConfig(BuildConfig::fromJson(build));
  }
};

TEST_F(RichTextSpans, PromotionNameBecomesRunsInTheStyleColours) {
  // The markers are consumed by the two splits below, which leave three items: SALE, the plain
  // text with its line break, and 20%. The url item is appended afterwards as the fourth.
  QList<TextItem> items = prepareText("!code!SALE!code! на всё\n@GENERAL@20%@GENERAL@");
  splitByPromocode(items);
  splitByColors(items);
  items.append(TextItem{"site", TextItemType::url, {}});
  TextStyle base;
  base.family = "Pragmatica";
  base.size = 20;

  applyPreset("classic");
  // The last argument asks for capitals: the same items give " НА ВСЁ" here and " на всё" with
  // false below.
  const auto runs = buildSpans(items, base, true);
  ASSERT_EQ(runs.size(), 4);
  EXPECT_EQ(runs[0].text, "SALE");
  EXPECT_EQ(runs[0].color, QColor("#D1B155")) << "classic general (dark palette)";
  EXPECT_EQ(runs[1].text, QString::fromUtf8(" НА ВСЁ\n"));
  EXPECT_EQ(runs[1].color, QColor(Qt::white)) << "a style without colour draws white";
  EXPECT_EQ(runs[2].text, "20%");
  EXPECT_EQ(runs[2].type, TextItemType::general);
  EXPECT_EQ(runs[2].color, QColor(Qt::white)) << "the marker colour is the view's background";
  EXPECT_TRUE(runs[3].tappable);
  EXPECT_FALSE(runs[0].tappable);

  applyPreset("modern");
  base.color = QColor("#123456");
  const auto modern = buildSpans(items, base, false);
  EXPECT_EQ(modern[0].color, QColor("#FF6060"));
  EXPECT_EQ(modern[1].color, QColor("#123456"));
  EXPECT_EQ(modern[1].text, QString::fromUtf8(" на всё\n"));
}

TEST_F(RichTextSpans, LayoutTextHasOneFormatPerRun) {
  TextStyle base;
  base.family = "Pragmatica";
  base.size = 16;
  const auto layout = layoutText(buildSpans(
      {{"Код ", TextItemType::text, {}}, {"ABC", TextItemType::promocode, {}}}, base, false));
  EXPECT_EQ(layout.text, QString::fromUtf8("Код ABC"));
  ASSERT_EQ(layout.formats.size(), 2);
  // Offsets count characters of the joined text, not UTF-8 bytes: "Код " takes 4, so the promocode
  // covers 4 to 6.
  EXPECT_EQ(layout.formats[1].start, 4);
  EXPECT_EQ(layout.formats[1].length, 3);
  EXPECT_EQ(layout.formats[1].format.foreground().color(), QColor("#FF1E1E"));
  EXPECT_EQ(layout.formats[0].format.font().pixelSize(), 16);
}

TEST(ToolsRichTextDishName, PricesKeepTogether) {
  const struct {
    const char* name;
    const char16_t* prepared;
  } cases[] = {
      {"Пицца 1 250 ₽", u"Пицца 1\u00A0250\u00A0₽"},
      {"Чай 90 ₽ и кофе 120 ₽", u"Чай 90\u00A0₽ и кофе 120\u00A0₽"},
      {"Суп 12 шт", u"Суп 12 шт"},
  };
  // Only the spaces inside a price become no-break: in "Пицца 1 250 ₽" the one after the word
  // stays breakable, and "12 шт" has no currency sign, so it is unchanged.
  for (const auto& c : cases) {
    EXPECT_EQ(prepareDishName(QString::fromUtf8(c.name)), QString::fromUtf16(c.prepared)) << c.name;
  }
}

}  // namespace
}  // namespace gs
