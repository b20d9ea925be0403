#pragma once

#include "core/models/text_style.h"
#include "support/json/json_serializable_model.h"

#include <QColor>
#include <QRgb>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gs {

enum class StyleValueKind { TextStyle, Colour, Languages };

struct StyleKey {
  std::string key;
  StyleValueKind kind;
};

// The keys one kind of style record reads and writes, in writing order.
struct StyleSchema {
  QString typeName;
  std::vector<StyleKey> keys;
};

enum class Palette { BuiltIn, Light, Dark };

// The built-in values of one visual style: its text styles (the same in every palette) and its
// colours per palette.
struct StyleDefinition {
  struct Colour {
    const char* key;
    QRgb builtIn, light, dark;
  };
  struct Text {
    const char* key;
    TextStyle style;
  };
  std::vector<Text> texts;
  std::vector<Colour> colours;

  // Text styles, then "languages", then colours.
  StyleSchema schema(const QString& typeName) const;
};

// A record of named text styles and colours. Every key is optional; unknown keys are dropped
// when reading.
class StyleRecord : public JsonSerializableModel {
 public:
  std::optional<TextStyle> textStyle(std::string_view key) const;
  std::optional<QColor> color(std::string_view key) const;
  // Language code -> (text style key -> text style object), as read.
  const std::optional<Json>& languages() const { return languages_; }

  Json toJson() const override;
  QString typeName() const override { return schema_->typeName; }

 protected:
  explicit StyleRecord(const StyleSchema& schema) : schema_(&schema) {}
  // FormatError for a value of the wrong type (see TextStyleConverter, ColorConverterNullable).
  StyleRecord(const StyleSchema& schema, const Json& json);
  StyleRecord(const StyleSchema& schema, const StyleDefinition& definition, Palette palette);

  // This record's JSON with every key that `globals` sets put over it.
  Json overlaidJson(const StyleRecord& globals) const;
  // Takes every unset text style and colour from `defaults`; unset languages become empty.
  void fillFrom(const StyleRecord& defaults);
  const TextStyle& requiredTextStyle(std::string_view key) const;
  QColor requiredColor(std::string_view key) const;

 private:
  void read(const StyleKey& key, const Json& value);

  const StyleSchema* schema_;
  std::map<std::string, TextStyle, std::less<>> textStyles_;
  std::map<std::string, QColor, std::less<>> colors_;
  std::optional<Json> languages_;
};

// Colours of the configuration's "color_styles", laid over the active style.
class ColorStyles : public StyleRecord {
 public:
  static ColorStyles fromJson(const Json& json);

 private:
  using StyleRecord::StyleRecord;
};

// Text styles of the configuration's "font_styles", laid over the active style.
class FontStyles : public StyleRecord {
 public:
  static FontStyles fromJson(const Json& json);

 private:
  using StyleRecord::StyleRecord;
};

}  // namespace gs
