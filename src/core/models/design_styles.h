/*
 * Defines each visual style in two forms: a partial record with what the JSON set, and a resolved
 * record whose named readers expect their keys to be present. A small struct per style supplies
 * the table and schema, and the templates build both forms on it. A partial record can go from
 * fromJson through the copyWith methods to fromOptional, which fills its gaps from a complete
 * record; builtIn makes such a complete record from the table alone. The resolved type derives
 * from the partial one, so it can be passed where a partial record is expected.
 */
#pragma once

#include "core/models/style_record.h"

#include <optional>

namespace gs {

// The partial form of one visual style: what the JSON holds, every key optional.
template <class Style>
class DesignStyleOptional : public StyleRecord {
 public:
  // A record with the style's schema and no value set; builtIn uses one as an empty source of
  // defaults.
  DesignStyleOptional() : StyleRecord(Style::optionalSchema()) {}

  // Returns the partial form even when called through a resolved class, which inherits it. A null
  // or absent key stays unset, and a value of the wrong type throws FormatError.
  static DesignStyleOptional fromJson(const Json& json) {
    return DesignStyleOptional(Style::optionalSchema(), json);
  }
  // Light and dark records hold the text styles and colours of the table but leave languages
  // unset, so they are still partial.
  static DesignStyleOptional light() { return palette(Palette::Light); }
  static DesignStyleOptional dark() { return palette(Palette::Dark); }

  // This record with the configuration's global styles laid over it; keys this style does not
  // know are dropped.
  DesignStyleOptional copyWithFontStyle(const std::optional<FontStyles>& styles) const {
    // The overlay goes through JSON so that fromJson can filter it by this style's schema: a
    // global "title" reaches the classic style but not the basic one. Called on a resolved record,
    // this still returns the partial form.
    return styles ? fromJson(overlaidJson(*styles)) : *this;
  }
  DesignStyleOptional copyWithColorStyle(const std::optional<ColorStyles>& styles) const {
    return styles ? fromJson(overlaidJson(*styles)) : *this;
  }

 protected:
  using StyleRecord::StyleRecord;

  // The schema is built from the same table as the values, so no value can sit under a key that
  // toJson would skip.
  static DesignStyleOptional palette(Palette which) {
    return DesignStyleOptional(Style::optionalSchema(), Style::definition(), which);
  }
};

// The resolved form of a style: every key set. `Derived` adds the named readers.
template <class Style, class Derived>
class DesignStyleResolved : public DesignStyleOptional<Style> {
 public:
  using Optional = DesignStyleOptional<Style>;

  // Each key from `partial` when set, else from `defaults`; languages default to empty.
  static Derived fromOptional(const Optional& partial, const Derived& defaults) {
    // The partial values are copied in first because fillFrom does not replace what is set. With a
    // partial that sets only "general", the other colours and all text styles come from the
    // defaults.
    Derived resolved(partial);
    resolved.fillFrom(defaults);
    return resolved;
  }
  // The built-in defaults of the style.
  static Derived builtIn() {
    Derived resolved(Optional::palette(Palette::BuiltIn));
    // The table has already set the text styles and colours, so the empty record adds nothing but
    // an empty languages object.
    resolved.fillFrom(Optional());
    return resolved;
  }

  QString typeName() const override { return Style::resolvedTypeName(); }

 protected:
  // Copies without filling anything, so it is protected: outside code gets a resolved record from
  // fromOptional or builtIn, which fill it before returning.
  explicit DesignStyleResolved(const Optional& partial) : Optional(partial) {}
};

// Serves as a template argument and holds no state. The templates call these three static
// functions, so a further style has to offer the same ones.
struct BasicStyle {
  static const StyleDefinition& definition();
  static const StyleSchema& optionalSchema();
  static QString resolvedTypeName() { return QStringLiteral("DesignConfigBasic"); }
};
struct ClassicStyle {
  static const StyleDefinition& definition();
  static const StyleSchema& optionalSchema();
  static QString resolvedTypeName() { return QStringLiteral("DesignConfigClassic"); }
};
struct ModernStyle {
  static const StyleDefinition& definition();
  static const StyleSchema& optionalSchema();
  static QString resolvedTypeName() { return QStringLiteral("DesignConfigModern"); }
};

using DesignConfigBasicOptional = DesignStyleOptional<BasicStyle>;
using DesignConfigClassicOptional = DesignStyleOptional<ClassicStyle>;
using DesignConfigModernOptional = DesignStyleOptional<ModernStyle>;

// The field names carry the design value they were named after; the value itself is the
// configuration's.
class DesignConfigBasic : public DesignStyleResolved<BasicStyle, DesignConfigBasic> {
 public:
  // The readers of this class go by key and throw StateError when it is unset. The number in a
  // method name is not a promise: if the configuration sets "small" to size 13, that style is
  // returned here.
  TextStyle styleSmall12() const { return requiredTextStyle("small"); }
  TextStyle styleSmall14() const { return requiredTextStyle("small_2"); }
  TextStyle styleGSmall2() const { return requiredTextStyle("g_small_2"); }
  TextStyle styleMedium20() const { return requiredTextStyle("medium"); }
  TextStyle styleName40() const { return requiredTextStyle("name"); }
  TextStyle styleBasic60() const { return requiredTextStyle("basic"); }
  TextStyle styleBig100() const { return requiredTextStyle("big"); }
  QColor colorPlainFFFFFF() const { return requiredColor("plain_1"); }
  QColor colorPlain000000() const { return requiredColor("plain_2"); }
  QColor colorBasicF8F8F8() const { return requiredColor("basic_1"); }
  QColor colorBasicD8D8D8() const { return requiredColor("basic_2"); }
  QColor color101010() const { return requiredColor("basic_3"); }
  QColor colorDark606060() const { return requiredColor("dark_1"); }
  QColor colorSuperDark383838() const { return requiredColor("superdark"); }
  QColor colorLight202020() const { return requiredColor("light"); }
  QColor colorGeneralFF1E1E() const { return requiredColor("general"); }
  QColor colorGeneral008D42() const { return requiredColor("general_v2"); }
  QColor colorSecondaryFEC001() const { return requiredColor("secondary"); }
  QColor colorSecondaryFE9901() const { return requiredColor("secondary_v2"); }
  QColor colorGreen43AF00() const { return requiredColor("green"); }
  QColor colorErrorFF1E1E() const { return requiredColor("error"); }
  QColor colorSuccess42AF00() const { return requiredColor("success"); }
  QColor colorHint() const { return requiredColor("hint"); }
  QColor colorProcess() const { return requiredColor("process"); }

 private:
  friend DesignStyleResolved;
  using DesignStyleResolved::DesignStyleResolved;
};

// The key set differs from the basic one: title, dark_2 and tertiary exist here, while plain_2,
// light and green, among others, do not.
class DesignConfigClassic : public DesignStyleResolved<ClassicStyle, DesignConfigClassic> {
 public:
  TextStyle styleSmall12() const { return requiredTextStyle("small"); }
  TextStyle styleSmall14() const { return requiredTextStyle("small_2"); }
  TextStyle styleMedium20() const { return requiredTextStyle("medium"); }
  TextStyle styleName50() const { return requiredTextStyle("name"); }
  TextStyle styleBasic60() const { return requiredTextStyle("basic"); }
  TextStyle styleBig110() const { return requiredTextStyle("big"); }
  TextStyle styleTitle70() const { return requiredTextStyle("title"); }
  QColor colorBasicF8F8F8() const { return requiredColor("basic_1"); }
  QColor colorBasicD8D8D8() const { return requiredColor("basic_2"); }
  QColor colorBasic080808() const { return requiredColor("basic_3"); }
  QColor colorDark808080() const { return requiredColor("dark_1"); }
  QColor colorDark686868() const { return requiredColor("dark_2"); }
  QColor colorSuperDark303030() const { return requiredColor("superdark"); }
  // The basic class reads the same key as colorPlainFFFFFF, so a key has its meaning within one
  // style only.
  QColor colorPlain000000() const { return requiredColor("plain_1"); }
  QColor colorGeneralD1B155() const { return requiredColor("general"); }
  QColor colorSecondary625225() const { return requiredColor("secondary"); }
  QColor colorTertiaryF4B500() const { return requiredColor("tertiary"); }
  QColor colorHintFFF1DC() const { return requiredColor("hint"); }
  QColor colorErrorD15555() const { return requiredColor("error"); }
  QColor colorSuccess51CF5E() const { return requiredColor("success"); }
  QColor colorProcess() const { return requiredColor("process"); }

 private:
  friend DesignStyleResolved;
  using DesignStyleResolved::DesignStyleResolved;
};

// A key read here has to be in the ModernStyle table; otherwise even the record from builtIn would
// lack it and the reader would throw.
class DesignConfigModern : public DesignStyleResolved<ModernStyle, DesignConfigModern> {
 public:
  TextStyle styleSmall12() const { return requiredTextStyle("small"); }
  TextStyle styleSmall14() const { return requiredTextStyle("small_2"); }
  TextStyle styleMedium20() const { return requiredTextStyle("medium"); }
  TextStyle styleName42() const { return requiredTextStyle("name"); }
  TextStyle styleBasic60() const { return requiredTextStyle("basic"); }
  TextStyle styleBig100() const { return requiredTextStyle("big"); }
  QColor colorBasicF0F0F0() const { return requiredColor("basic_1"); }
  QColor colorBasicD0D0D0() const { return requiredColor("basic_2"); }
  QColor colorBasic202020() const { return requiredColor("basic_3"); }
  QColor colorPlain000000() const { return requiredColor("plain_1"); }
  QColor colorGeneralFF6060() const { return requiredColor("general"); }
  QColor colorSecondaryFFDC60() const { return requiredColor("secondary"); }
  QColor colorTertiaryFFEEB1() const { return requiredColor("tertiary"); }
  QColor colorDark583030() const { return requiredColor("dark_1"); }
  QColor colorGreen00740C() const { return requiredColor("green"); }
  QColor colorError7F0000() const { return requiredColor("error"); }
  QColor colorSuccess027F00() const { return requiredColor("success"); }
  QColor colorProcess() const { return requiredColor("process"); }
  QColor colorHint() const { return requiredColor("hint"); }

 private:
  friend DesignStyleResolved;
  using DesignStyleResolved::DesignStyleResolved;
};

}  // namespace gs
