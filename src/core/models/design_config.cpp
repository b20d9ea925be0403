/*
 * Holds a design as a sparse set of JSON values plus three optional style records. One table of
 * fields drives both directions: fromJson normalizes each listed key into values_, and toJson
 * walks the same table to write what is there. The getters look a key up in values_ at each call
 * and turn it into a typed value, with none for a missing one. The resolved styles are different:
 * they are completed from built-in values on first use and then kept, so whoever replaces a style
 * must also drop its kept result.
 */
#include "core/models/design_config.h"

#include "core/models/design_values.h"
#include "core/models/record_schema.h"
#include "support/errors.h"

#include <array>

namespace gs {

namespace {

using K = FieldKind;

// Small tables such as this one describe nested records; kFields refers to them by the key that
// holds the record.
constexpr FieldSpec kQuestionnaire[] = {
    {"sex", K::Raw},        {"email", K::Raw},      {"last_name", K::Raw},
    {"birth_date", K::Raw}, {"first_name", K::Raw},
};
constexpr FieldSpec kMapsConfig[] = {
    {"map_service", K::TextOrEmpty},        {"homescreen_map", K::TextOrEmpty},
    {"map_style", K::TextOrEmpty},          {"api_key", K::TextOrEmpty},
    {"yandex_web_api_key", K::TextOrEmpty},
};
constexpr FieldSpec kTimeInterval[] = {{"from", K::TextOrEmpty}, {"to", K::TextOrEmpty}};
constexpr FieldSpec kButtonBarSetting[] = {{"link", K::TextOrEmpty}, {"labels", K::Raw}};
constexpr FieldSpec kTapBarSetting[] = {
    {"deeplink", K::TextOrEmpty},
    {"icon", K::TextOrEmpty},
    {"icon_active", K::TextOrEmpty},
    {"order", K::Integer},
};

// Parsing and writing back leaves ColorStyles' own output in values_, which colorStyles() later
// parses again. A value that fromJson rejects therefore fails while the design is read, not when a
// screen asks for it.
Json colorStylesJson(const Json& value) { return ColorStyles::fromJson(value).toJson(); }
Json fontStylesJson(const Json& value) { return FontStyles::fromJson(value).toJson(); }

// The positions matter: 0 is basic, 1 classic and 2 modern. Reordering kDesignStyleKeys would send
// a style's JSON to the wrong record type.
constexpr const char* kBasicKey = kDesignStyleKeys[0];
constexpr const char* kClassicKey = kDesignStyleKeys[1];
constexpr const char* kModernKey = kDesignStyleKeys[2];

// Every key of the record in writing order. The style sub-records are read by DesignConfig
// itself (kind Custom without a reader).
constexpr FieldSpec kFields[] = {
    {"active_order", K::String},
    {"alarm_efood", K::String},
    {"android_notification_icon", K::String},
    {"app_metrica_app_id", K::String},
    {"app_metrica_key", K::String},
    {"apple_tracking", K::Raw},
    {"avatar_placeholder_female", K::String},
    {"avatar_placeholder_male", K::String},
    {"avatar_placeholder_neutral", K::String},
    {"background_dish", K::String},
    {"background_image", K::String},
    {"banner_label_text_color", K::Colour},
    {"brand_cover_placeholder", K::String},
    {"button_bar_settings", K::RecordList, kButtonBarSetting},
    {"button_border_radius", K::Number},
    {"button_primary_text_color", K::Colour},
    {"button_secondary_text_color", K::Colour},
    {"caps", K::Raw},
    {"catalog_cart_button_enabled", K::Raw},
    {"category_schedule", K::RecordMap, kTimeInterval},
    {"click_house_user_name", K::String},
    {"click_house_password", K::String},
    {"code_type", K::String},
    {"collapse_modifier_list", K::Raw},
    {"color_styles", K::Custom, {}, colorStylesJson},
    {"color_theme", K::ColorTheme},
    {"confirmation_loyalty_status", K::Raw},
    {kBasicKey, K::Custom},
    {kClassicKey, K::Custom},
    {kModernKey, K::Custom},
    {"dish_placeholder", K::String},
    {"display_mode", K::String},
    {"email_visibility", K::Raw},
    {"favorite_icon_active", K::String},
    {"favorite_icon_disable", K::String},
    {"font_styles", K::Custom, {}, fontStylesJson},
    {"header_logo", K::String},
    {"heart_icon_color", K::Colour},
    {"hide_add_button_in_product_card", K::Raw},
    {"homescreen_map", K::String},
    {"ipad_ios", K::String},
    {"itc_team_id", K::String},
    {"level_1", K::Colour},
    {"level_2", K::Colour},
    {"level_3", K::Colour},
    {"level_4", K::Colour},
    {"loyalty_system", K::String},
    {"map_style", K::String},
    {"maps", K::Record, kMapsConfig},
    {"menu_price_product_only", K::Raw},
    {"multibrand_start_screen", K::String},
    {"mychoice", K::Raw},
    {"nearest_time", K::Raw},
    {"onboarding", K::StringListMap},
    {"preloader_file", K::String},
    {"preloader_tone", K::Colour},
    {"preset", K::String},
    {"product_card_borders", K::String},
    {"product_image_shape", K::String},
    {"product_list_price_text_color", K::Colour},
    {"promotion_banner_placeholder", K::String},
    {"questionnaire", K::Record, kQuestionnaire},
    {"restaurant_for_delivery_show", K::Raw},
    {"rounded_card", K::Number},
    {"rounded_card_margin", K::Number},
    {"service_products", K::StringList},
    {"spent_points_type", K::String},
    {"spices_dish_image", K::String},
    {"splash_screen_background", K::String},
    {"splash_screen_background_video", K::String},
    {"splash_screen_logo", K::String},
    {"splash_screen_preloader", K::Raw},
    {"splash_screen_surface_color", K::String},
    {"stamps_done_icon", K::String},
    {"stop-list", K::String},
    {"tapbar_settings", K::RecordList, kTapBarSetting},
    {"team_id", K::String},
    {"time_changing_control", K::String},
    {"tab_active_text_color", K::Colour},
    {"tab_bar_icon_active_color", K::Colour},
};

// Compares the characters; == on two `const char*` would compare addresses.
bool isKey(const FieldSpec& field, const char* key) {
  return std::string_view(field.key) == std::string_view(key);
}

// Gives the complete form of a stored style. An object that is already a Resolved is returned as
// it is and leaves the cache alone; otherwise the stored values are completed from builtIn() and
// the result is cached. The reference points into one of the two shared objects, so it must not
// outlive the config that holds them.
template <class Resolved, class Stored>
const Resolved& resolveOnce(const Stored& stored, std::shared_ptr<const Resolved>& cache) {
  // A dynamic_cast of a null pointer gives null, so a missing style passes through here to the
  // step below.
  if (const auto* resolved = dynamic_cast<const Resolved*>(stored.get())) return *resolved;
  if (!cache) {
    const typename Resolved::Optional empty;
    // With no stored style an empty record is completed instead, so the result rests on the
    // built-in values.
    cache = std::make_shared<const Resolved>(
        Resolved::fromOptional(stored ? *stored : empty, Resolved::builtIn()));
  }
  return *cache;
}

template <class Ptr>
void readStyle(Ptr& target, const Json& json, const char* key) {
  const auto it = json.find(key);
  // Absent and null both leave the pointer null, and toJson then leaves the key out.
  if (it == json.end() || it->is_null()) return;
  using Record = typename Ptr::element_type;
  target = std::make_shared<Record>(std::remove_const_t<Record>::fromJson(*it));
}

}  // namespace

QString colorThemeName(ColorTheme theme) {
  return theme == ColorTheme::dark ? QStringLiteral("dark") : QStringLiteral("light");
}

// Only keys in kFields are looked up, so an unknown key in the input is dropped without an error
// and is not written back. A new key needs a table entry to survive a read and a write.
DesignConfig DesignConfig::fromJson(const Json& json) {
  if (!json.is_object()) throw FormatError(QStringLiteral("DesignConfig must be an object"));
  DesignConfig config;
  readStyle(config.basic_, json, kBasicKey);
  readStyle(config.classic_, json, kClassicKey);
  readStyle(config.modern_, json, kModernKey);
  static const Json kAbsent;
  for (const FieldSpec& field : kFields) {
    // These three are already read above, and their table entries have no reader for
    // normalizeField to use.
    if (isKey(field, kBasicKey) || isKey(field, kClassicKey) || isKey(field, kModernKey)) continue;
    const auto it = json.find(field.key);
    // A missing key is passed as null, so the field's kind alone decides what absence means. When
    // nothing comes back, the key stays out of values_ and out of the written JSON.
    if (auto value = normalizeField(field, it == json.end() ? kAbsent : *it, "DesignConfig")) {
      config.values_[field.key] = std::move(*value);
    }
  }
  return config;
}

// Differs from DesignConfig(): the three style records exist here, so toJson writes their keys,
// while a default-constructed design has null pointers and leaves them out.
DesignConfig DesignConfig::defaultDesignConfig() {
  DesignConfig config;
  config.values_["preset"] = "basic";
  config.basic_ = std::make_shared<const DesignConfigBasicOptional>();
  config.classic_ = std::make_shared<const DesignConfigClassicOptional>();
  config.modern_ = std::make_shared<const DesignConfigModernOptional>();
  return config;
}

// The order comes from the table, not from values_. The style keys stand in it only to mark their
// place, as their content comes from the three pointers.
Json DesignConfig::toJson() const {
  Json json = Json::object();
  for (const FieldSpec& field : kFields) {
    if (isKey(field, kBasicKey)) {
      if (basic_) json[field.key] = basic_->toJson();
    } else if (isKey(field, kClassicKey)) {
      if (classic_) json[field.key] = classic_->toJson();
    } else if (isKey(field, kModernKey)) {
      if (modern_) json[field.key] = modern_->toJson();
    } else if (const auto it = values_.find(field.key); it != values_.end()) {
      json[field.key] = *it;
    }
  }
  return json;
}

// True unless "caps" reads as false; a missing value counts as true.
bool DesignConfig::isDefaultUpperCase() const { return asBool(raw("caps")).value_or(true); }

ProductImageShape DesignConfig::getProductImageShape() const {
  // An empty optional never equals a text, so a missing value gives square, as does any text but
  // "rectangle".
  return text("product_image_shape") == QLatin1String("rectangle") ? ProductImageShape::rectangle
                                                                   : ProductImageShape::square;
}

// A null argument means "keep", so this method can replace a style but not remove one. Styles that
// are kept share both their record and their resolved form with this object.
DesignConfig DesignConfig::copyWith(BasicPtr basic, ClassicPtr classic, ModernPtr modern) const {
  DesignConfig copy = *this;
  if (basic) {
    copy.basic_ = std::move(basic);
    // The copy took over the resolved form of the old style; without the reset resolvedBasic()
    // would go on returning it. The same holds for the other two.
    copy.resolvedBasic_.reset();
  }
  if (classic) {
    copy.classic_ = std::move(classic);
    copy.resolvedClassic_.reset();
  }
  if (modern) {
    copy.modern_ = std::move(modern);
    copy.resolvedModern_.reset();
  }
  return copy;
}

// The first call may fill the cache although the method is const; later calls return the same
// object.
const DesignConfigBasic& DesignConfig::resolvedBasic() const {
  return resolveOnce(basic_, resolvedBasic_);
}

const DesignConfigClassic& DesignConfig::resolvedClassic() const {
  return resolveOnce(classic_, resolvedClassic_);
}

const DesignConfigModern& DesignConfig::resolvedModern() const {
  return resolveOnce(modern_, resolvedModern_);
}

// Returns a shared null for a missing key and adds nothing to values_. A reference to a found
// value is valid only while this config keeps that value.
const Json& DesignConfig::raw(std::string_view key) const {
  static const Json kAbsent;
  const auto it = values_.find(std::string(key));
  return it == values_.end() ? kAbsent : *it;
}

// A value of another type is treated like a missing one, not as an error.
std::optional<QString> DesignConfig::text(std::string_view key) const {
  const Json& value = raw(key);
  return value.is_string() ? std::optional<QString>(jsonString(value)) : std::nullopt;
}

std::optional<QColor> DesignConfig::colour(std::string_view key) const {
  return ColorConverterNullable::fromJson(raw(key));
}

std::optional<double> DesignConfig::number(std::string_view key) const {
  const Json& value = raw(key);
  // Integers are numbers too: a stored 8 gives 8.0, while the text "8" gives none.
  return value.is_number() ? std::optional<double>(value.get<double>()) : std::nullopt;
}

std::optional<ColorTheme> DesignConfig::colorTheme() const {
  const Json& value = raw("color_theme");
  // The match is exact, so "Dark" would give none. A missing key compares as null and also ends
  // there.
  if (value == "light") return ColorTheme::light;
  if (value == "dark") return ColorTheme::dark;
  return std::nullopt;
}

// Parsed anew at each call, unlike the resolved styles, so a caller that needs it often should
// keep the result.
std::optional<ColorStyles> DesignConfig::colorStyles() const {
  const Json& value = raw("color_styles");
  return value.is_null() ? std::nullopt : std::optional(ColorStyles::fromJson(value));
}

// Reads the form that fontStylesJson stored; none means that the design sets no font styles.
std::optional<FontStyles> DesignConfig::fontStyles() const {
  const Json& value = raw("font_styles");
  return value.is_null() ? std::nullopt : std::optional(FontStyles::fromJson(value));
}

}  // namespace gs
