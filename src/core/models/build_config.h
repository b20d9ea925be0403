#pragma once

#include "core/models/design_config.h"
#include "support/json/json_serializable_model.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace gs {

// General settings of the installation; only the design ("config") is read by the display,
// the other keys are carried.
class GeneralConfig : public JsonSerializableModel {
 public:
  GeneralConfig();
  static GeneralConfig fromJson(const Json& json);
  // The general configuration with `deepLinkSchema`, every other text empty and `config`.
  static GeneralConfig withDesign(const QString& deepLinkSchema, DesignConfig config);

  Json toJson() const override;
  QString typeName() const override { return QStringLiteral("GeneralConfig"); }

  const DesignConfig& config() const { return config_; }

 private:
  Json values_;  // written form of every key but "config"
  DesignConfig config_;
};

class Brand : public JsonSerializableModel {
 public:
  static Brand fromJson(const Json& json);
  static Brand named(const QString& name);

  Json toJson() const override;
  QString typeName() const override { return QStringLiteral("Brand"); }

  QString name() const;
  const DesignConfig& config() const { return config_; }

 private:
  Json values_;  // "name", "company_name", "slug"
  DesignConfig config_;
};

class Localization : public JsonSerializableModel {
 public:
  // Empty name and server URL, empty design, no domains, no brands.
  Localization() = default;
  static Localization fromJson(const Json& json);

  Json toJson() const override;
  QString typeName() const override { return QStringLiteral("Localization"); }

  const QString& name() const { return name_; }
  const QString& serverUrl() const { return serverUrl_; }
  const DesignConfig& config() const { return config_; }
  const QStringList& associatedDomains() const { return associatedDomains_; }
  const std::vector<Brand>& brands() const { return brands_; }

  Localization withServerUrl(const QString& url) const;
  Localization withBrands(std::vector<Brand> brands) const;

 private:
  QString name_;
  QString serverUrl_;
  DesignConfig config_;
  QStringList associatedDomains_;
  std::vector<Brand> brands_;
};

// The installation-specific description of the application: general settings with the
// design, localizations and replacement texts of the text catalogue.
class BuildConfig : public JsonSerializableModel {
 public:
  BuildConfig() = default;
  // FormatError for a value of the wrong type, including any error of the designs.
  static BuildConfig fromJson(const Json& json);
  BuildConfig(GeneralConfig general, std::vector<Localization> localizations);

  Json toJson() const override;
  QString typeName() const override { return QStringLiteral("BuildConfig"); }

  const GeneralConfig& generalConfig() const { return general_; }
  const std::vector<Localization>& localizations() const { return localizations_; }
  const Json& textsModel() const { return textsModel_; }

  // The "texts_model" text of a catalogue entry: a text as it is, an object's "ru" text, none
  // when missing. FormatError for an entry of another type.
  std::optional<QString> getTranslate(const QString& key) const;

 private:
  GeneralConfig general_;
  std::vector<Localization> localizations_;
  Json textsModel_ = Json::object();
};

}  // namespace gs
