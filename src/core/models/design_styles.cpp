/*
 * Holds the built-in look of the three visual styles as tables of text styles and colours, and
 * derives from each table the schema its JSON is read by. A colour row carries three ARGB values,
 * of which StyleRecord takes one for the requested palette, while the text styles are the same in
 * all palettes. A key added to a table is thereby also read, written and given a default. Tables
 * and schemas are function-local statics, built on first use and kept until the program ends.
 */
#include "core/models/design_styles.h"

namespace gs {

namespace {

constexpr const char* kHelsa = "Helsa Display";

// Letter spacing given in pixels, as the design values are.
TextStyle textStyle(const char* family, double size, std::optional<double> letterSpacing,
                    double height, std::optional<double> weight, std::optional<double> width) {
  TextStyle style;
  style.family = QString::fromUtf8(family);
  style.size = size;
  // The percentage is relative to the font size: 0.4 pixels at size 20 gives 2, and -0.4 at size
  // 40 gives -1. Without a spacing the field keeps the default of TextStyle. The size must not be
  // zero.
  if (letterSpacing) style.letterSpacingPercent = *letterSpacing / size * 100;
  style.height = height;
  // An axis is listed only when a value was given, so a style without weight and width, such as
  // the classic "name", adds none.
  if (weight) style.variations.push_back({QStringLiteral("wght"), *weight});
  if (width) style.variations.push_back({QStringLiteral("wdth"), *width});
  return style;
}

TextStyle pragmatica(double size, std::optional<double> letterSpacing, double height, double weight,
                     double width) {
  return textStyle(TextStyle::kFallbackFamily, size, letterSpacing, height, weight, width);
}

// Shared by two styles.
TextStyle medium20() { return pragmatica(20, 0.4, 1.0, 600, 80); }
// Heights are ratios to the font size, here 15 / 12 = 1.25; the decimal point in 15.0 prevents an
// integer division that would give 1.
TextStyle small12() { return pragmatica(12, 0.48, 15.0 / 12, 550, 90); }

}  // namespace

const StyleDefinition& BasicStyle::definition() {
  // The keys g_small_2, general_v2, secondary_v2, green and process are not among those of the
  // global FontStyles and ColorStyles, so laying global styles over a basic record leaves them as
  // they are.
  static const StyleDefinition definition{
      {
          {"small", pragmatica(12, 0.48, 15.0 / 12, 450, 90)},
          {"small_2", pragmatica(14, 0.24, 17.0 / 14, 600, 80)},
          {"g_small_2", pragmatica(16, 0.32, 18.0 / 16, 600, 80)},
          {"medium", medium20()},
          {"name", pragmatica(40, -0.4, 35.0 / 40, 700, 50)},
          {"basic", pragmatica(60, -0.6, 50.0 / 60, 700, 50)},
          {"big", pragmatica(100, -2.0, 0.8, 700, 50)},
      },
      {
          {"plain_1", 0xFFFFFFFF, 0xFFFEFEFE, 0xFF000000},
          {"plain_2", 0xFF000000, 0xFF000000, 0xFFFFFFFF},
          {"basic_1", 0xFFF8F8F8, 0xFFF8F8F8, 0xFF202020},
          {"basic_2", 0xFFD8D8D8, 0xFFD8D8D8, 0xFF646464},
          {"basic_3", 0xFF101010, 0xFF101010, 0xFFF8F8F8},
          {"dark_1", 0xFF606060, 0xFF606060, 0xFF606060},
          {"superdark", 0xFF383838, 0xFF383838, 0xFF383838},
          {"light", 0xFF202020, 0xFF202020, 0xFFD8D8D8},
          {"general", 0xFFFF1E1E, 0xFFFF1E1E, 0xFFFF4040},
          {"general_v2", 0xFF008D42, 0xFF008D42, 0xFF008D42},
          {"secondary", 0xFFFEC001, 0xFFFEC001, 0xFFD4A000},
          {"secondary_v2", 0xFFFE9901, 0xFFFE9901, 0xFFFE9901},
          {"green", 0xFF43AF00, 0xFF43AF00, 0xFF43AF00},
          {"error", 0xFFFF1E1E, 0xFFFF1E1E, 0xFFFF1E1E},
          {"success", 0xFF42AF00, 0xFF42AF00, 0xFF43AF00},
          {"hint", 0xFFFFF1DC, 0xFFFFF1DC, 0xFF505050},
          {"process", 0xFFFEC001, 0xFFFEC001, 0xFFFEC001},
      }};
  return definition;
}

const StyleDefinition& ClassicStyle::definition() {
  // The three Helsa entries all come to a spacing of -2 percent: -1.0 / 50, -2.2 / 110 and -1.4 /
  // 70.
  static const StyleDefinition definition{
      {
          {"small", small12()},
          {"small_2", pragmatica(14, 0.42, 15.0 / 14, 500, 90)},
          {"medium", medium20()},
          {"name", textStyle(kHelsa, 50, -1.0, 1.0, std::nullopt, std::nullopt)},
          {"basic", pragmatica(50, -0.5, 1.0, 378, 65)},
          {"big", textStyle(kHelsa, 110, -2.2, 90.0 / 110, std::nullopt, std::nullopt)},
          {"title", textStyle(kHelsa, 70, -1.4, 60.0 / 70, 400, 60)},
      },
      {
          {"basic_1", 0xFFF8F8F8, 0xFF080808, 0xFFF8F8F8},
          {"basic_2", 0xFFD8D8D8, 0xFF303030, 0xFFD8D8D8},
          {"basic_3", 0xFF080808, 0xFFF8F8F8, 0xFF080808},
          {"dark_1", 0xFF808080, 0xFF808080, 0xFF808080},
          {"dark_2", 0xFF686868, 0xFF686868, 0xFF686868},
          {"superdark", 0xFF303030, 0xFFD8D8D8, 0xFF303030},
          {"plain_1", 0xFF000000, 0xFFFFFFFF, 0xFF000000},
          {"general", 0xFFD1B155, 0xFF977C2C, 0xFFD1B155},
          {"secondary", 0xFF625225, 0xFF625225, 0xFF625225},
          {"tertiary", 0xFFF4B500, 0xFFF4B500, 0xFFF4B500},
          {"hint", 0xFFFFF1DC, 0xFFFCFCFC, 0xFFFFF1DC},
          {"error", 0xFFD15555, 0xFFD15555, 0xFFD15555},
          {"success", 0xFF51CF5E, 0xFF51CF5E, 0xFF51CF5E},
          {"process", 0xFFFFDC60, 0xFFCD9800, 0xFFFFDC60},
      }};
  return definition;
}

const StyleDefinition& ModernStyle::definition() {
  // "name" and "basic" pass no letter spacing and stay at the TextStyle default, while "big" gets
  // -1.0 / 100, which is -1 percent.
  static const StyleDefinition definition{
      {
          {"small", small12()},
          {"small_2", pragmatica(14, 0.56, 15.0 / 14, 650, 80)},
          {"medium", pragmatica(20, 0.8, 1.0, 650, 80)},
          {"name", pragmatica(42, std::nullopt, 40.0 / 42, 800, 60)},
          {"basic", pragmatica(60, std::nullopt, 50.0 / 60, 800, 60)},
          {"big", pragmatica(100, -1.0, 0.8, 760, 55)},
      },
      {
          {"basic_1", 0xFFF0F0F0, 0xFFF0F0F0, 0xFF202020},
          {"basic_2", 0xFFD0D0D0, 0xFFD0D0D0, 0xFFD0D0D0},
          {"basic_3", 0xFF202020, 0xFF202020, 0xFFF0F0F0},
          {"plain_1", 0xFF000000, 0xFF000000, 0xFFFFFFFF},
          {"general", 0xFFFF6060, 0xFFFF6060, 0xFF490606},
          {"secondary", 0xFFFFDC60, 0xFFFFDC60, 0xFFCB552A},
          {"tertiary", 0xFFFFEEB1, 0xFFFFEEB1, 0xFFFFEEB1},
          {"dark_1", 0xFF583030, 0xFF583030, 0xFFA34522},
          {"green", 0xFF00740C, 0xFF00740C, 0xFF00740C},
          {"error", 0xFF7F0000, 0xFF7F0000, 0xFFFF4343},
          {"success", 0xFF027F00, 0xFF027F00, 0xFF037F00},
          {"process", 0xFF5F4E11, 0xFFD8B845, 0xFFAB900A},
          {"hint", 0xFFFFF1DC, 0xFFFFF1DC, 0xFF981F1F},
      }};
  return definition;
}

const StyleSchema& BasicStyle::optionalSchema() {
  // StyleRecord keeps a pointer to its schema, so the schema has to outlive the records made with
  // it; a static does, a temporary would not.
  static const StyleSchema schema =
      definition().schema(QStringLiteral("DesignConfigBasicOptional"));
  return schema;
}

const StyleSchema& ClassicStyle::optionalSchema() {
  // Keys that are not in the classic table, such as light or green, are ignored when a classic
  // section is read.
  static const StyleSchema schema =
      definition().schema(QStringLiteral("DesignConfigClassicOptional"));
  return schema;
}

const StyleSchema& ModernStyle::optionalSchema() {
  static const StyleSchema schema =
      definition().schema(QStringLiteral("DesignConfigModernOptional"));
  return schema;
}

}  // namespace gs
