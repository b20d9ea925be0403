/*
 * Reads the installation's JSON into nested records and writes it back. BuildConfig reads the
 * general settings and the localizations, each localization reads its brands, and these three
 * levels pass their "config" member to DesignConfig. Field tables name the keys that
 * normalizeRecord reads, and the general table also sets the order of writing. Errors are not
 * caught on the way, so one bad value anywhere fails the whole read. The with-methods leave their
 * object alone and return a new one.
 */
#include "core/models/build_config.h"

#include "core/models/design_values.h"
#include "core/models/record_schema.h"
#include "support/errors.h"
#include "support/json/json_document.h"

namespace gs {

namespace {

using K = FieldKind;

constexpr FieldSpec kFirebaseConfig[] = {
    {"android_package_name", K::TextOrEmpty},
    {"ios_app_id", K::TextOrEmpty},
    {"ios_bundle_id", K::TextOrEmpty},
};

// Every key of the general configuration but "config", which is written after "miniapp_auth_url".
constexpr FieldSpec kGeneralTexts[] = {
    {"title", K::TextOrEmpty},
    {"slug", K::TextOrEmpty},
    {"icon", K::TextOrEmpty},
    {"icon_background_color", K::TextOrEmpty},
    {"appstore_app_id", K::TextOrEmpty},
    {"google_play_app_id", K::TextOrEmpty},
    {"app_gallery_app_id", K::TextOrEmpty},
    {"intercom_app_id", K::TextOrEmpty},
    {"intercom_ios_api_key", K::TextOrEmpty},
    {"intercom_android_api_key", K::TextOrEmpty},
    {"deep_link_schema", K::TextOrEmpty},
    {"vendor_version", K::TextOrEmpty},
    {"miniapp_auth_url", K::TextOrEmpty},
};
// Kept apart from the texts because these keys are written after "config", and only when the
// record holds them.
constexpr FieldSpec kGeneralOptional[] = {
    {"firebase_config", K::Record, kFirebaseConfig},
    {"google_services_config", K::String},
    {"google_service_info", K::String},
    {"agconnect_services", K::String},
};
constexpr FieldSpec kBrandTexts[] = {
    {"name", K::TextOrEmpty}, {"company_name", K::TextOrEmpty}, {"slug", K::TextOrEmpty}};
constexpr FieldSpec kLocalizationTexts[] = {{"name", K::TextOrEmpty},
                                            {"server_url", K::TextOrEmpty}};
constexpr FieldSpec kStringList[] = {{"associated_domains", K::StringList}};

// Null has to be caught here: DesignConfig::fromJson throws for anything but an object.
DesignConfig designOf(const Json& object) {
  const Json& value = jsonMember(object, "config");
  return value.is_null() ? DesignConfig() : DesignConfig::fromJson(value);
}

// The elements of an optional list, each read by `read`.
template <class Record, class Read>
std::vector<Record> listOf(const Json& object, const char* key, Read read) {
  const Json& value = jsonMember(object, key);
  // A null member counts as an empty list, while any other value that is not an array is an error.
  if (value.is_null()) return {};
  if (!value.is_array()) {
    throw FormatError(QStringLiteral("key[%1] must be a list").arg(QLatin1String(key)));
  }
  std::vector<Record> records;
  // Elements keep their order. An exception from `read` leaves the function, so no partly filled
  // list is returned.
  for (const Json& item : value) records.push_back(read(item));
  return records;
}

// `recordName` serves only the message, which tells the reader of the error which level was wrong.
void requireObject(const Json& json, const char* recordName) {
  if (!json.is_object()) {
    throw FormatError(QStringLiteral("%1 must be an object").arg(QLatin1String(recordName)));
  }
}

}  // namespace

// Normalizing an empty object, instead of leaving values_ null, gives each text key an entry;
// toJson looks all of them up with at(), which throws for a missing key.
GeneralConfig::GeneralConfig() : values_(normalizeRecord(kGeneralTexts, Json::object(), "")) {}

GeneralConfig GeneralConfig::fromJson(const Json& json) {
  GeneralConfig general;
  general.values_ = normalizeRecord(kGeneralTexts, json, "GeneralConfig");
  general.config_ = designOf(json);
  // The second pass over the same object picks up the optional keys. The two tables share no key,
  // so the merge below replaces no text. The result stays in a named variable because items()
  // refers to the object it was called on and must not outlive it.
  const Json optional = normalizeRecord(kGeneralOptional, json, "GeneralConfig");
  for (const auto& [key, value] : optional.items()) general.values_[key] = value;
  return general;
}

// Starts from the default constructor, which has already put in every text key that toJson needs;
// only the link schema and the design are then replaced.
GeneralConfig GeneralConfig::withDesign(const QString& deepLinkSchema, DesignConfig config) {
  GeneralConfig general;
  general.values_["deep_link_schema"] = deepLinkSchema.toStdString();
  general.config_ = std::move(config);
  return general;
}

Json GeneralConfig::toJson() const {
  Json json = Json::object();
  // Copied key by key instead of taking values_ whole, so that "config" can go between the texts
  // and the optional keys.
  for (const FieldSpec& field : kGeneralTexts) json[field.key] = values_.at(field.key);
  json["config"] = config_.toJson();
  for (const FieldSpec& field : kGeneralOptional) {
    if (values_.contains(field.key)) json[field.key] = values_.at(field.key);
  }
  return json;
}

Brand Brand::fromJson(const Json& json) {
  Brand brand;
  brand.values_ = normalizeRecord(kBrandTexts, json, "Brand");
  brand.config_ = designOf(json);
  return brand;
}

// Goes through fromJson with an empty object so that "company_name" and "slug" are filled in just
// as for a brand that was read.
Brand Brand::named(const QString& name) {
  Brand brand = fromJson(Json::object());
  brand.values_["name"] = name.toStdString();
  return brand;
}

// Works on a copy, so the design is added to the output and does not get into values_.
Json Brand::toJson() const {
  Json json = values_;
  json["config"] = config_.toJson();
  return json;
}

// Needs a brand made by fromJson or named: a default-constructed one has no "name" entry, and at()
// throws.
QString Brand::name() const { return jsonString(values_.at("name")); }

Localization Localization::fromJson(const Json& json) {
  const Json texts = normalizeRecord(kLocalizationTexts, json, "Localization");
  Localization localization;
  localization.name_ = jsonString(texts.at("name"));
  localization.serverUrl_ = jsonString(texts.at("server_url"));
  // Ensures one closing slash: "host/api" becomes "host/api/", "host/api/" stays, and an empty
  // text becomes "/". A default-constructed Localization keeps its empty address.
  if (!localization.serverUrl_.endsWith('/')) localization.serverUrl_ += '/';
  localization.config_ = designOf(json);
  const Json domains = normalizeRecord(kStringList, json, "Localization");
  // The empty array is the fallback for a record in which normalizeRecord left the key out, so the
  // loop simply does not run.
  for (const Json& domain : domains.value("associated_domains", Json::array())) {
    localization.associatedDomains_ << jsonString(domain);
  }
  localization.brands_ = listOf<Brand>(json, "brands", Brand::fromJson);
  return localization;
}

// Both lists are written even when empty, unlike the optional keys of the general settings, which
// are left out.
Json Localization::toJson() const {
  Json json = Json::object();
  json["name"] = name_.toStdString();
  json["server_url"] = serverUrl_.toStdString();
  json["config"] = config_.toJson();
  Json domains = Json::array();
  for (const QString& domain : associatedDomains_) domains.push_back(domain.toStdString());
  json["associated_domains"] = std::move(domains);
  Json brands = Json::array();
  for (const Brand& brand : brands_) brands.push_back(brand.toJson());
  json["brands"] = std::move(brands);
  return json;
}

// Stores the address exactly as given; the closing slash is added only in fromJson, so the caller
// passes it along.
Localization Localization::withServerUrl(const QString& url) const {
  Localization copy = *this;
  copy.serverUrl_ = url;
  return copy;
}

// The copy's own brands are replaced as a whole, not merged with the new ones.
Localization Localization::withBrands(std::vector<Brand> brands) const {
  Localization copy = *this;
  copy.brands_ = std::move(brands);
  return copy;
}

BuildConfig::BuildConfig(GeneralConfig general, std::vector<Localization> localizations)
    : general_(std::move(general)), localizations_(std::move(localizations)) {}

// Only the outer object is required. A null "general_config" or "texts_model" leaves the default
// member in place, and null "localizations" give an empty list.
BuildConfig BuildConfig::fromJson(const Json& json) {
  requireObject(json, "BuildConfig");
  BuildConfig config;
  const Json& general = jsonMember(json, "general_config");
  if (!general.is_null()) config.general_ = GeneralConfig::fromJson(general);
  config.localizations_ = listOf<Localization>(json, "localizations", Localization::fromJson);
  const Json& texts = jsonMember(json, "texts_model");
  if (!texts.is_null()) {
    requireObject(texts, "texts_model");
    // Entries are stored unchecked; one of the wrong type shows up only when getTranslate asks for
    // its key.
    config.textsModel_ = texts;
  }
  return config;
}

Json BuildConfig::toJson() const {
  Json json = Json::object();
  json["general_config"] = general_.toJson();
  Json localizations = Json::array();
  for (const Localization& localization : localizations_) {
    localizations.push_back(localization.toJson());
  }
  json["localizations"] = std::move(localizations);
  json["texts_model"] = textsModel_;
  return json;
}

// {"ru": "A", "en": "B"} gives "A" and {"en": "B"} gives none, with no fallback to another
// language. A number, or an object whose "ru" is a number, reaches the throw at the end.
std::optional<QString> BuildConfig::getTranslate(const QString& key) const {
  const Json& entry = jsonMember(textsModel_, key.toUtf8().constData());
  if (entry.is_null()) return std::nullopt;
  if (entry.is_string()) return jsonString(entry);
  if (entry.is_object()) {
    const Json& russian = jsonMember(entry, "ru");
    if (russian.is_null()) return std::nullopt;
    if (russian.is_string()) return jsonString(russian);
  }
  throw FormatError(QStringLiteral("texts_model entry %1 is neither a text nor an object of "
                                   "texts")
                        .arg(key));
}

}  // namespace gs
