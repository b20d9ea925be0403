/*
 * Keeps preferences in a map and mirrors it to a JSON file. The constructor loads the file through
 * decode, reads are then served from memory, and a change goes into the map first and is followed
 * by a rewrite of the whole file. An empty path switches both loading and saving off, which is how
 * inMemory works.
 */
#include "support/storage/prefs_store.h"

#include "support/platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <nlohmann/json.hpp>

namespace gs {

QString PrefsStore::defaultPath() {
  return QDir(Paths::appDataDir()).filePath(QStringLiteral("shared_preferences.json"));
}

PrefsStore::PrefsStore(QString path) : path_(std::move(path)) { load(); }

std::unique_ptr<PrefsStore> PrefsStore::inMemory() {
  return std::make_unique<PrefsStore>(QString());
}

void PrefsStore::load() {
  QFile file(path_);
  // Only an absent file means an empty store; one that exists but has no content goes on to decode
  // and fails there as invalid JSON.
  if (path_.isEmpty() || !file.exists()) return;
  const QByteArray content = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  // Checked before decoding, because a failed open or read leaves the content empty or cut short,
  // which would otherwise be reported as a format error.
  if (file.error() != QFileDevice::NoError) {
    throw StorageUnreadableError(
        QStringLiteral("Cannot read %1: %2").arg(path_, file.errorString()));
  }
  try {
    values_ = decode(content);
  } catch (const StorageFormatError& error) {
    throw StorageFormatError(QStringLiteral("%1 (%2)").arg(error.message(), path_));
  }
}

std::map<QString, PrefsStore::Value> PrefsStore::decode(const QByteArray& content) {
  const auto json = nlohmann::json::parse(content.toStdString(), nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    throw StorageFormatError(QStringLiteral("FormatException: the store file is not a JSON object"));
  }
  // Values of other types were not written by this program; they are left out.
  std::map<QString, Value> values;
  for (const auto& [key, value] : json.items()) {
    if (value.is_string()) {
      values[QString::fromStdString(key)] = QString::fromStdString(value.get<std::string>());
    } else if (value.is_boolean()) {
      values[QString::fromStdString(key)] = value.get<bool>();
    }
  }
  return values;
}

// The pointer leads into the map, so it must not be used after the key is removed.
const PrefsStore::Value* PrefsStore::find(const QString& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

void PrefsStore::set(const QString& key, Value value) {
  values_[key] = std::move(value);
  save();
}

void PrefsStore::remove(const QString& key) {
  // Removing an absent key writes nothing to disk.
  if (values_.erase(key) > 0) save();
}

void PrefsStore::save() const {
  if (path_.isEmpty()) return;
  nlohmann::json json = nlohmann::json::object();
  for (const auto& entry : values_) {
    auto& slot = json[entry.first.toStdString()];
    std::visit([&slot](const auto& v) {
      if constexpr (std::is_same_v<std::decay_t<decltype(v)>, QString>) {
        slot = v.toStdString();
      } else {
        slot = v;
      }
    }, entry.second);
  }
  QDir().mkpath(QFileInfo(path_).path());
  // The data goes to a temporary file that replaces the old one only at commit, so a failure
  // before that leaves the old file in place.
  QSaveFile file(path_);
  if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray::fromStdString(json.dump())) < 0 ||
      !file.commit()) {
    throw StateError(QStringLiteral("Cannot write %1: %2").arg(path_, file.errorString()));
  }
}

}  // namespace gs
