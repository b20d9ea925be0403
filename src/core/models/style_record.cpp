/*
 * Stores the text styles, colours and language overrides of one style by key, with a schema that
 * says which keys exist and of what kind. A record is filled from JSON or from a built-in table,
 * can be overlaid with global styles, and can take missing keys from another record. Reading and
 * writing JSON both follow the schema, so an unlisted key is neither read nor written. The
 * optional readers report a missing key as unset, the required ones throw.
 */
#include "core/models/style_record.h"

#include "core/models/design_values.h"
#include "support/errors.h"

namespace gs {

namespace {

// The keys are looked up in the JSON exactly as spelled here. Some, such as order_error and
// flex_background, are in no style table, so they are dropped when an overlay onto a style is read
// back.
const StyleSchema& colorStylesSchema() {
  static const StyleSchema schema = [] {
    StyleSchema s{QStringLiteral("ColorStyles"), {}};
    for (const char* key : {"plain_1",
                            "plain_2",
                            "basic_1",
                            "basic_2",
                            "basic_3",
                            "dark_1",
                            "dark_2",
                            "general",
                            "secondary",
                            "tertiary",
                            "superdark",
                            "light",
                            "hint",
                            "error",
                            "success",
                            "active_order_color",
                            "order_complite",
                            "order_error",
                            "bottombar_background",
                            "bottombar_icon",
                            "flex_background"}) {
      s.keys.push_back({key, StyleValueKind::Colour});
    }
    return s;
  }();
  return schema;
}

// There is no languages key, so a global font style cannot replace the language overrides of a
// style.
const StyleSchema& fontStylesSchema() {
  static const StyleSchema schema = [] {
    StyleSchema s{QStringLiteral("FontStyles"), {}};
    for (const char* key : {"small", "small_2", "medium", "basic", "big", "name", "title"}) {
      s.keys.push_back({key, StyleValueKind::TextStyle});
    }
    return s;
  }();
  return schema;
}

// "languages": language code -> object of text style objects.
Json readLanguages(const Json& value) {
  if (!value.is_object()) throw FormatError(QStringLiteral("languages must be an object"));
  for (const auto& overrides : value) {
    if (!overrides.is_object()) {
      throw FormatError(QStringLiteral("languages entries must be objects"));
    }
  }
  // Kept as read: only the two outer levels are checked, and the text styles inside a language are
  // not parsed here.
  return value;
}

}  // namespace

StyleSchema StyleDefinition::schema(const QString& typeName) const {
  StyleSchema schema{typeName, {}};
  for (const Text& text : texts) schema.keys.push_back({text.key, StyleValueKind::TextStyle});
  // The tables have no entry for languages, so the key is added by hand; without it, overrides in
  // the JSON would be ignored.
  schema.keys.push_back({"languages", StyleValueKind::Languages});
  for (const Colour& colour : colours) schema.keys.push_back({colour.key, StyleValueKind::Colour});
  return schema;
}

StyleRecord::StyleRecord(const StyleSchema& schema, const Json& json) : schema_(&schema) {
  if (!json.is_object()) {
    throw FormatError(QStringLiteral("%1 must be an object").arg(schema.typeName));
  }
  for (const StyleKey& key : schema.keys) {
    // A null value is skipped like an absent key, so fillFrom can still supply a default for it
    // and read can count on a real value.
    if (const auto it = json.find(key.key); it != json.end() && !it->is_null()) read(key, *it);
  }
}

StyleRecord::StyleRecord(const StyleSchema& schema, const StyleDefinition& definition,
                         Palette palette)
    : schema_(&schema) {
  for (const auto& text : definition.texts) textStyles_.emplace(text.key, text.style);
  for (const auto& colour : definition.colours) {
    const QRgb value = palette == Palette::BuiltIn ? colour.builtIn
                       : palette == Palette::Light ? colour.light
                                                   : colour.dark;
    // fromRgba keeps the alpha byte of the table value, which fromRgb would ignore.
    colors_.emplace(colour.key, QColor::fromRgba(value));
  }
}

void StyleRecord::read(const StyleKey& key, const Json& value) {
  switch (key.kind) {
    case StyleValueKind::TextStyle:
      textStyles_.insert_or_assign(key.key, TextStyleConverter::fromJson(value));
      break;
    case StyleValueKind::Colour:
      colors_.insert_or_assign(key.key, *ColorConverterNullable::fromJson(value));
      break;
    case StyleValueKind::Languages:
      languages_ = readLanguages(value);
      break;
  }
}

std::optional<TextStyle> StyleRecord::textStyle(std::string_view key) const {
  const auto it = textStyles_.find(key);
  return it == textStyles_.end() ? std::nullopt : std::optional<TextStyle>(it->second);
}

std::optional<QColor> StyleRecord::color(std::string_view key) const {
  const auto it = colors_.find(key);
  return it == colors_.end() ? std::nullopt : std::optional<QColor>(it->second);
}

Json StyleRecord::toJson() const {
  Json json = Json::object();
  // Unset keys are left out rather than written as null. overlaidJson depends on this, since a
  // null from the global record would overwrite a value that is set here.
  for (const StyleKey& key : schema_->keys) {
    switch (key.kind) {
      case StyleValueKind::TextStyle:
        if (const auto it = textStyles_.find(key.key); it != textStyles_.end()) {
          json[key.key] = TextStyleConverter::toJson(it->second);
        }
        break;
      case StyleValueKind::Colour:
        if (const auto it = colors_.find(key.key); it != colors_.end()) {
          json[key.key] = ColorConverterNullable::toJson(it->second);
        }
        break;
      case StyleValueKind::Languages:
        if (languages_) json[key.key] = *languages_;
        break;
    }
  }
  return json;
}

Json StyleRecord::overlaidJson(const StyleRecord& globals) const {
  Json json = toJson();
  const Json overlay = globals.toJson();
  // A value is replaced whole, not merged: a global "small" takes the place of the entire text
  // style here. Keys outside this record's schema are added as well and disappear only when the
  // caller reads the result back by schema.
  for (const auto& [key, value] : overlay.items()) json[key] = value;
  return json;
}

void StyleRecord::fillFrom(const StyleRecord& defaults) {
  // try_emplace leaves an existing key alone. Filling works by key, so a text style that is
  // present gets no single fields from the default one.
  for (const auto& [key, style] : defaults.textStyles_) textStyles_.try_emplace(key, style);
  for (const auto& [key, colour] : defaults.colors_) colors_.try_emplace(key, colour);
  // Languages of the defaults are not taken over, even when they have some.
  if (!languages_) languages_ = Json::object();
}

const TextStyle& StyleRecord::requiredTextStyle(std::string_view key) const {
  const auto it = textStyles_.find(key);
  if (it == textStyles_.end()) {
    // After fillFrom this is reached only when the defaults lack the key as well, for instance
    // when a reader asks for a key that is not in the style table.
    throw StateError(QStringLiteral("%1 has no text style %2")
                         .arg(typeName(), QString::fromUtf8(key.data(), key.size())));
  }
  return it->second;
}

QColor StyleRecord::requiredColor(std::string_view key) const {
  const auto it = colors_.find(key);
  if (it == colors_.end()) {
    throw StateError(QStringLiteral("%1 has no colour %2")
                         .arg(typeName(), QString::fromUtf8(key.data(), key.size())));
  }
  return it->second;
}

ColorStyles ColorStyles::fromJson(const Json& json) {
  // The schema is a static, so the pointer the record keeps to it stays valid for copies too.
  return ColorStyles(colorStylesSchema(), json);
}

FontStyles FontStyles::fromJson(const Json& json) { return FontStyles(fontStylesSchema(), json); }

}  // namespace gs
