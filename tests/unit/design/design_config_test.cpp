/*
 * Feeds small JSON designs to the converters and models and compares the typed result, and in many
 * tests the JSON written back, with literal values. The order runs from single values (colours,
 * numbers, flags) through text styles to the whole design, and ends with the partial styles and
 * the resolved styles built from them. Two outcomes for bad input are kept apart throughout: some
 * values become unset, others throw FormatError. The tests share no state, and the tables stream
 * their input into the failure message so that a failing row can be recognised.
 */
#include "core/models/design_config.h"
#include "core/models/design_values.h"
#include "core/models/text_style.h"
#include "design_test_support.h"
#include "support/errors.h"

#include <gtest/gtest.h>

namespace gs {
namespace {

using test::json;

// The alpha byte comes first. Six digits, with or without the #, get alpha FF, while eight digits
// keep their own, so "#801E1E1E" stays half transparent with alpha 0x80.
TEST(DesignValues, ColourTextsReadAsArgb) {
  const struct {
    const char* text;
    QRgb argb;
  } cases[] = {
      {"#1E1E1E", 0xFF1E1E1E},
      {"1E1E1E", 0xFF1E1E1E},
      {"#801E1E1E", 0x801E1E1E},
      {"#FFF", 0x00000FFF},  // three digits are not a short form: fully transparent
  };
  for (const auto& c : cases) {
    const auto colour = ColorConverterNullable::fromJson(Json(c.text));
    // Ends the test here when the optional is empty, because the next line dereferences it.
    ASSERT_TRUE(colour) << c.text;
    EXPECT_EQ(colour->rgba(), c.argb) << c.text;
  }
  // Null means that no colour was given and is not an error. Text with a digit outside the
  // hexadecimal range throws, and so does a number, even one that would make sense as a colour
  // value.
  EXPECT_FALSE(ColorConverterNullable::fromJson(Json()));
  EXPECT_THROW(ColorConverterNullable::fromJson(Json("#12345G")), FormatError);
  EXPECT_THROW(ColorConverterNullable::fromJson(Json(0xFF0000)), FormatError);
}

// Alpha is written even for an opaque colour, so text does not come back unchanged: the six digits
// of "#ff1e1e" gain alpha ff and return as "#ffff1e1e".
TEST(DesignValues, ColourIsWrittenAsEightLowerCaseDigits) {
  EXPECT_EQ(ColorConverterNullable::toJson(*ColorConverterNullable::fromJson(Json("#ff1e1e"))),
            "#ffff1e1e");
  EXPECT_EQ(ColorConverterNullable::toJson(QColor(Qt::white)), "#ffffffff");
  // fromRgba keeps the alpha of zero; the plain QColor constructor for a QRgb value would make the
  // colour opaque.
  EXPECT_EQ(ColorConverterNullable::toJson(QColor::fromRgba(0x00000FFF)), "#00000fff");
}

// Spaces inside the text are dropped, so "12 .5" reads as 12.5. Other input gives an empty
// optional and does not throw: a boolean is not taken as 0 or 1, and "nan" is refused although
// common number parsers accept it.
TEST(DesignValues, NumbersMayComeAsTextAndAreUnsetWhenUnreadable) {
  EXPECT_EQ(DoubleNullableStringConverter::fromJson(Json(3)), 3.0);
  EXPECT_EQ(DoubleNullableStringConverter::fromJson(Json("12 .5")), 12.5);
  EXPECT_FALSE(DoubleNullableStringConverter::fromJson(Json("twelve")));
  EXPECT_FALSE(DoubleNullableStringConverter::fromJson(Json(true)));
  EXPECT_FALSE(DoubleNullableStringConverter::fromJson(Json("nan")));
}

// There are three outcomes: true, false and empty. Words match in either case, numbers count only
// as 0 or 1, and the rest is empty. An empty optional does not compare equal to false, so a row
// expecting {} fails if the value is merely read as false.
TEST(DesignValues, FlagWords) {
  const struct {
    Json value;
    std::optional<bool> expected;
  } cases[] = {
      {Json(true), true},   {Json(false), false}, {Json(1), true},     {Json(0.0), false},
      {Json(2), {}},        {Json("NO"), false},  {Json("On"), true},  {Json("yes"), true},
      {Json("off"), false}, {Json("0"), false},   {Json("maybe"), {}}, {Json(), {}},
  };
  for (const auto& c : cases) EXPECT_EQ(asBool(c.value), c.expected) << c.value.dump();
}

// The JSON gives letter spacing as a percentage of the size, and the style reports it in pixels:
// 20 * 2 / 100 = 0.4. The family loses its folder and extension, and the part before the hyphen
// becomes the fallback family. The weight is carried as a "wght" font variation.
TEST(TextStyleConverter, ReadsPercentLetterSpacingAndFamilyFromAFilePath) {
  const TextStyle style = TextStyleConverter::fromJson(json(
      R"({"size": 20, "letter_spacing": 2, "font_family": "fonts/Pragmatica-Medium.otf",
          "weight": 500})"));
  EXPECT_EQ(style.size, 20.0);
  EXPECT_DOUBLE_EQ(*style.letterSpacing(), 0.4);
  EXPECT_EQ(style.family, "Pragmatica-Medium");
  EXPECT_EQ(style.fallbackFamilies, QStringList{"Pragmatica"});
  ASSERT_EQ(style.variations.size(), 1u);
  EXPECT_EQ(style.variations[0], (FontVariation{"wght", 500}));

  // Spacing is written as the percentage again, 2 and not 0.4, so that the result can be read
  // back. An unset height is written as null, whereas an unset width is left out, so readers must
  // cope with both forms.
  const Json written = TextStyleConverter::toJson(style);
  EXPECT_EQ(written.at("letter_spacing").get<double>(), 2.0);
  EXPECT_TRUE(written.at("height").is_null());
  EXPECT_FALSE(written.contains("width"));
  EXPECT_EQ(written.at("font_family"), "Pragmatica-Medium");
}

// A percentage has nothing to refer to without a size, so the spacing is unset in the style and
// null when written.
TEST(TextStyleConverter, LetterSpacingNeedsASize) {
  const TextStyle style =
      TextStyleConverter::fromJson(json(R"({"letter_spacing": 2, "font_family": "A"})"));
  EXPECT_FALSE(style.letterSpacing());
  EXPECT_TRUE(TextStyleConverter::toJson(style).at("letter_spacing").is_null());
}

// The vectors compare element by element, so the order matters: weight leads although width stands
// first in the text. The weight given as text, "600", also becomes a number.
TEST(TextStyleConverter, VariationsKeepWeightBeforeWidth) {
  const TextStyle style =
      TextStyleConverter::fromJson(json(R"({"width": 80, "weight": "600", "font_family": "A"})"));
  EXPECT_EQ(style.variations, (std::vector<FontVariation>{{"wght", 600}, {"wdth", 80}}));
}

// The family is the one key a text style must have. It is missing in the first text and not a text
// in the second, and the third is no object at all, even though it holds a family name.
TEST(TextStyleConverter, NeedsATextFontFamily) {
  for (const char* text : {R"({"size": 12})", R"({"font_family": 3})", R"("Pragmatica")"}) {
    EXPECT_THROW(TextStyleConverter::fromJson(json(text)), FormatError) << text;
  }
}

// QFont takes whole pixels, so 20.4 becomes 20, but spacing and line height are still worked out
// from 20.4: the spacing is 0.408 and the line height 20.4 * 1.5 = 30.6. The style's own family
// must lead the list, since Qt tries the families in order.
TEST(TextStyle, MapsOntoAFont) {
  const TextStyle style = TextStyleConverter::fromJson(
      json(R"({"size": 20.4, "letter_spacing": 2, "height": 1.5, "weight": 650,
               "font_family": "Helsa Display"})"));
  const QFont font = style.toFont();
  EXPECT_EQ(font.families(), (QStringList{"Helsa Display", "Pragmatica", "DejaVu Sans"}));
  EXPECT_EQ(font.pixelSize(), 20);
  EXPECT_EQ(font.weight(), 650);
  EXPECT_EQ(font.letterSpacingType(), QFont::AbsoluteSpacing);
  EXPECT_NEAR(font.letterSpacing(), style.letterSpacing().value(), 1.0 / 64)
      << "the toolkit keeps spacing in 1/64 pixel";
  EXPECT_DOUBLE_EQ(*style.lineHeight(), 20.4 * 1.5);
}

// Upper case is the default and is lost only when the value clearly reads as false. An unreadable
// flag such as 2 counts like a missing one and keeps upper case.
TEST(DesignConfig, UpperCaseUnlessCapsReadsFalse) {
  const struct {
    const char* design;
    bool upper;
  } cases[] = {
      {R"({})", true},
      {R"({"caps": "NO"})", false},
      {R"({"caps": 2})", true},
      {R"({"caps": false})", false},
      {R"({"caps": "on"})", true},
      {R"({"caps": 0})", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DesignConfig::fromJson(json(c.design)).isDefaultUpperCase(), c.upper) << c.design;
  }
}

// A preset that differs only in case is neither classic nor basic here, so callers cannot assume
// that one of the checks holds. An unknown image shape falls back to square.
TEST(DesignConfig, PresetAndShapeComparisonsAreCaseSensitive) {
  const auto config =
      DesignConfig::fromJson(json(R"({"preset": "Classic", "product_image_shape": "Rectangle"})"));
  EXPECT_FALSE(config.isClassic());
  EXPECT_FALSE(config.isBasic());
  EXPECT_EQ(config.getProductImageShape(), ProductImageShape::square);
  EXPECT_EQ(DesignConfig::fromJson(json(R"({"product_image_shape": "rectangle"})"))
                .getProductImageShape(),
            ProductImageShape::rectangle);
}

TEST(DesignConfig, WritingKeepsListedKeysAndDropsTheRest) {
  const auto config =
      DesignConfig::fromJson(Json::parse(test::readFixture("design/kept_keys_design.json")));
  const Json written = config.toJson();
  EXPECT_FALSE(written.contains("not_a_design_key"));
  // at() throws when the key is absent, so a key lost in writing ends the test instead of passing
  // unnoticed.
  EXPECT_EQ(written.at("alarm_efood"), "bell.mp3");
  EXPECT_EQ(written.at("apple_tracking"), "yes");
  EXPECT_EQ(written.at("stop-list"), "hidden");
  EXPECT_EQ(written.at("confirmation_loyalty_status"), json("[1, 2]"));
  EXPECT_EQ(written.at("button_bar_settings"),
            json(R"([{"link": "https://example.invalid/a", "labels": {"ru": "Меню"}}])"));
  EXPECT_EQ(written.at("category_schedule"), json(R"({"breakfast": {"from": "08:00", "to": "11:00"},
                     "lunch": {"from": "", "to": ""}})"));
  EXPECT_EQ(written.at("maps"), json(R"({"map_service": "osm", "homescreen_map": "",
      "map_style": "", "api_key": "", "yandex_web_api_key": ""})"));
  EXPECT_EQ(written.at("questionnaire"), json(R"({"sex": true, "first_name": "required"})"));
  EXPECT_EQ(written.at("tapbar_settings"),
            json(R"([{"deeplink": "app://home", "icon": "", "icon_active": "", "order": 2}])"));
  EXPECT_EQ(written.at("color_styles"), json(R"({"general": "#ff00ff00"})"));
  EXPECT_EQ(written.at("heart_icon_color"), "#ffff0000");
  EXPECT_EQ(written.at("level_1"), "#80102030");
  // Compared as text because 12 and 12.0 are equal as JSON numbers; only the dump shows that a
  // floating-point value was written.
  EXPECT_EQ(written.at("button_border_radius").dump(), "12.0");
  EXPECT_EQ(written.at("rounded_card"), 16.5);
  EXPECT_EQ(written.at("onboarding"), json(R"({"intro": ["a.png", "b.png"]})"));
  const Json modern = written.at("design_config_modern");
  EXPECT_EQ(modern.at("big").at("font_family"), "Pragmatica-Bold");
  EXPECT_FALSE(modern.contains("g_small_2")) << "a key the style does not have";
  EXPECT_TRUE(modern.at("languages").contains("ru"));
  EXPECT_FALSE(written.contains("design_config_basic"));

  // The written form reads back to itself.
  EXPECT_EQ(DesignConfig::fromJson(written).toJson(), written);
}

// The faults sit at different depths: the root, a list element, a map value, a nested style.
// "small" fails with a correct size because its font family is missing. Each design holds one
// fault, since the first one already ends the parse.
TEST(DesignConfig, AValueOfTheWrongTypeFailsTheWholeParse) {
  for (const char* design : {
           R"({"preset": 1})",
           R"({"button_bar_settings": {"link": "x"}})",
           R"({"service_products": ["a", 2]})",
           R"({"onboarding": {"intro": "a.png"}})",
           R"({"category_schedule": {"x": {"from": 8}}})",
           R"({"banner_label_text_color": "red"})",
           R"({"design_config_basic": {"small": {"size": 12}}})",
           R"({"design_config_classic": {"general": 5}})",
           R"({"design_config_modern": {"languages": ["ru"]}})",
           R"({"font_styles": {"big": {"font_family": null}}})",
           R"({"tapbar_settings": [{"order": "2"}]})",
           R"([])",
       }) {
    // The texts are all well-formed JSON, so the exception comes from reading the design and not
    // from parsing the text.
    EXPECT_THROW(DesignConfig::fromJson(json(design)), FormatError) << design;
  }
}

// These keys are lenient, unlike the typed keys above: "round" and "blue" leave their value unset
// and the rest of the design is still read.
TEST(DesignConfig, UnreadableNumbersAndThemesAreUnset) {
  const auto config = DesignConfig::fromJson(
      json(R"({"button_border_radius": "12 .5", "rounded_card": "round", "color_theme": "blue"})"));
  EXPECT_EQ(config.buttonBorderRadius(), 12.5);
  EXPECT_FALSE(config.roundedCard());
  EXPECT_FALSE(config.colorTheme());
  EXPECT_EQ(DesignConfig::fromJson(json(R"({"color_theme": "dark"})")).colorTheme(),
            ColorTheme::dark);
}

// The default design holds three styles that are present but empty, which is not the same as
// unset: a design constructed without arguments writes no keys at all.
TEST(DesignConfig, DefaultIsBasicWithThreeEmptyStyles) {
  EXPECT_EQ(DesignConfig::defaultDesignConfig().toJson(),
            json(R"({"design_config_basic": {}, "design_config_classic": {},
                     "design_config_modern": {}, "preset": "basic"})"));
  EXPECT_EQ(DesignConfig().toJson(), Json::object());
}

// A key set in the partial style wins and the second argument fills the gaps. Digits in an
// accessor's name do not fix its result: colorGeneralD1B155() returns the configured 0xFF010203
// here.
TEST(DesignStyles, ResolvingTakesUnsetKeysFromTheDefaults) {
  const auto partial = DesignConfigClassicOptional::fromJson(
      json(R"({"general": "#010203", "big": {"font_family": "Other", "size": 99}})"));
  const auto resolved = DesignConfigClassic::fromOptional(partial, DesignConfigClassic::builtIn());
  EXPECT_EQ(resolved.colorGeneralD1B155().rgba(), 0xFF010203);
  EXPECT_EQ(resolved.styleBig110().family, "Other");
  EXPECT_EQ(resolved.colorTertiaryF4B500().rgba(), 0xFFF4B500);
  EXPECT_EQ(resolved.styleBasic60().size, 50.0) << "the classic basic style is 50, not 60";
  EXPECT_EQ(resolved.styleName50().family, "Helsa Display");
  EXPECT_TRUE(resolved.styleName50().variations.empty());
  // Unset languages resolve to an empty object, so callers of the resolved style get an object
  // rather than null.
  EXPECT_EQ(resolved.languages(), Json::object());
  EXPECT_EQ(resolved.typeName(), "DesignConfigClassic");
}

// The same key differs by style as well as by theme: dark "general" is FF4040 in the basic style
// and 490606 in the modern one.
TEST(DesignStyles, PalettesSetEveryKeyButLanguages) {
  const auto light = DesignConfigBasicOptional::light();
  const auto dark = DesignConfigBasicOptional::dark();
  EXPECT_EQ(light.color("plain_1")->rgba(), 0xFFFEFEFE);
  EXPECT_EQ(dark.color("plain_1")->rgba(), 0xFF000000);
  EXPECT_EQ(dark.color("general")->rgba(), 0xFFFF4040);
  EXPECT_EQ(DesignConfigModernOptional::dark().color("general")->rgba(), 0xFF490606);
  EXPECT_EQ(DesignConfigClassicOptional::light().color("process")->rgba(), 0xFFCD9800);
  EXPECT_EQ(light.textStyle("g_small_2"), DesignConfigBasic::builtIn().styleGSmall2());
  EXPECT_FALSE(light.languages());
  EXPECT_EQ(light.toJson().size(), 24u) << "7 text styles and 17 colours";
}

// Keys are filtered by the receiving style. Classic has "title" and takes it. Basic has neither
// "title", "dark_2" nor "tertiary", so only "general" arrives. An empty optional in place of the
// colours leaves the style as it was.
TEST(DesignStyles, GlobalStylesReachOnlyTheKeysAStyleKnows) {
  const auto fonts = FontStyles::fromJson(json(R"({"title": {"font_family": "T", "size": 10}})"));
  const auto colours = ColorStyles::fromJson(json(R"({"dark_2": "#010101", "tertiary": "#020202",
                                                      "general": "#030303"})"));
  const auto classic = DesignConfigClassicOptional().copyWithFontStyle(fonts);
  EXPECT_EQ(classic.textStyle("title")->family, "T");
  const auto basic =
      DesignConfigBasicOptional().copyWithFontStyle(fonts).copyWithColorStyle(colours);
  EXPECT_EQ(basic.toJson(), json(R"({"general": "#ff030303"})"));
  const auto unchanged = DesignConfigModernOptional::light().copyWithColorStyle(std::nullopt);
  EXPECT_EQ(unchanged.toJson(), DesignConfigModernOptional::light().toJson());
}

}  // namespace
}  // namespace gs
