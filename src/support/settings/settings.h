#pragma once

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <map>

namespace gs {

// Deployment settings: one JSON object of text values in the file named by the environment
// variable GUEST_SCREEN_SETTINGS (default: settings.json in the per-user configuration
// directory). The program has no built-in value for any of them: an absent one reads as "".
class Settings {
 public:
  static constexpr const char* kPathVariable = "GUEST_SCREEN_SETTINGS";

  static Settings& instance();

  static QString defaultPath();
  static QString configuredPath();

  // Replaces every value by those of the file. Returns the problems found, one line each;
  // on any problem with the file as a whole all values stay unset.
  QStringList loadFrom(const QString& path);
  // As loadFrom, for the file's content; `origin` names it in the problems.
  QStringList loadText(const QByteArray& text, const QString& origin);
  QStringList load() { return loadFrom(configuredPath()); }
  // Replaces every value (tests, tools).
  QStringList loadJson(const nlohmann::json& object);

  QString authBaseUrl() const { return value("auth_base_url"); }
  QString terminalsBaseUrl() const { return value("terminals_base_url"); }
  QString payloadsBaseUrl() const { return value("payloads_base_url"); }
  QString authClientPassword() const { return value("auth_client_password"); }
  QString defaultSettingsPin() const { return value("default_settings_pin"); }
  QString crashReporterDsn() const { return value("crash_reporter_dsn"); }
  QString logServiceUrl() const { return value("log_service_url"); }
  QString logServiceUser() const { return value("log_service_user"); }
  QString logServicePassword() const { return value("log_service_password"); }
  QString configBackendUrl() const { return value("config_backend_url"); }
  QString configAppId() const { return value("config_app_id"); }
  QString configBackendApiKey() const { return value("config_backend_api_key"); }
  QString devWebHost() const { return value("dev_web_host"); }
  QString figmaToken() const { return value("figma_token"); }
  QString figmaApiUrl() const { return value("figma_api_url"); }
  QString assetsDir() const { return value("assets_dir"); }
  QString logToStderr() const { return value("log_to_stderr"); }
  QString extraCaCertificates() const { return value("extra_ca_certificates"); }
  // The screen to go full screen on: a name, an index, "primary" or "secondary".
  QString displayScreen() const { return value("display_screen"); }

  static const QStringList& knownKeys();

 private:
  QString value(const char* key) const;
  std::map<QString, QString> values_;
};

}  // namespace gs
