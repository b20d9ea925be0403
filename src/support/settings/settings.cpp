/*
 * Holds the deployment settings as a map of texts filled from a JSON file. loadFrom reads the file
 * and hands its bytes to loadText, which parses them and hands the object to loadJson, which keeps
 * known keys with text values. Problems come back as lines for the caller to report, and until a
 * load has run the accessors read as empty.
 */
#include "support/settings/settings.h"

#include "support/platform/paths.h"

#include <QDir>
#include <QFile>

namespace gs {

Settings& Settings::instance() {
  static Settings settings;
  return settings;
}

// A key missing from this list is dropped as unknown, so a new accessor needs its key here too.
const QStringList& Settings::knownKeys() {
  static const QStringList keys{
      "auth_base_url",        "terminals_base_url",     "payloads_base_url",
      "auth_client_password", "default_settings_pin",   "crash_reporter_dsn",
      "log_service_url",      "log_service_user",       "log_service_password",
      "config_backend_url",   "config_app_id",          "config_backend_api_key",
      "dev_web_host",         "figma_token",            "figma_api_url",
      "assets_dir",           "log_to_stderr",          "extra_ca_certificates",
      "display_screen"};
  return keys;
}

QString Settings::defaultPath() {
  return QDir(Paths::settingsDir()).filePath(QStringLiteral("settings.json"));
}

QString Settings::configuredPath() {
  const QString fromEnvironment = qEnvironmentVariable(kPathVariable);
  // A variable that is set but empty counts as unset.
  return fromEnvironment.isEmpty() ? defaultPath() : fromEnvironment;
}

QStringList Settings::loadFrom(const QString& path) {
  // Cleared before the file is opened, so a failed read cannot leave values of an earlier load
  // behind.
  values_.clear();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    return {QStringLiteral("Settings file %1 cannot be read (%2); every setting is unset")
                .arg(path, file.errorString())};
  }
  return loadText(file.readAll(), path);
}

QStringList Settings::loadText(const QByteArray& text, const QString& origin) {
  values_.clear();
  // With exceptions turned off, text that does not parse comes back as a discarded value, which
  // the next test catches.
  const auto json = nlohmann::json::parse(text.toStdString(), nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    return {QStringLiteral("Settings file %1 is not a JSON object; every setting is unset")
                .arg(origin)};
  }
  QStringList problems;
  for (const QString& problem : loadJson(json)) problems << origin + ": " + problem;
  return problems;
}

QStringList Settings::loadJson(const nlohmann::json& object) {
  values_.clear();
  QStringList problems;
  for (const auto& [key, value] : object.items()) {
    const QString name = QString::fromStdString(key);
    if (!knownKeys().contains(name)) {
      problems << QStringLiteral("unknown setting \"%1\" ignored").arg(name);
    } else if (!value.is_string()) {
      // Nothing is converted: an unquoted true is refused, while "true" is kept.
      problems << QStringLiteral("setting \"%1\" must be a text; it stays unset").arg(name);
    } else {
      values_[name] = QString::fromStdString(value.get<std::string>());
    }
  }
  return problems;
}

QString Settings::value(const char* key) const {
  auto it = values_.find(QString::fromLatin1(key));
  return it == values_.end() ? QString() : it->second;
}

}  // namespace gs
