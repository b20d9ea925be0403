#pragma once

#include "support/errors.h"

#include <QString>

#include <map>
#include <memory>
#include <variant>

namespace gs {

// The store file was read and is not valid JSON (or not an object): the recovery moves it aside.
class StorageFormatError : public FormatError {
  using FormatError::FormatError;
};

// The store file is there but cannot be read (no permission, a directory in its place, an I/O
// error): the recovery leaves it alone and the session runs on a store kept in memory.
class StorageUnreadableError : public StateError {
  using StateError::StateError;
};

// Per-user preferences persisted as one JSON object in the application-data directory.
// Every change rewrites the file atomically, so a crash leaves the old or the new content.
class PrefsStore {
 public:
  using Value = std::variant<QString, bool>;

  static QString defaultPath();

  // Reads the whole file; a missing file is an empty store.
  explicit PrefsStore(QString path = defaultPath());
  // A store that keeps its values in memory only, for a session whose file cannot be used.
  static std::unique_ptr<PrefsStore> inMemory();

  const Value* find(const QString& key) const;
  // Both throw when the file cannot be written; the value in memory is changed either way.
  void set(const QString& key, Value value);
  void remove(const QString& key);

  // Empty for a store kept in memory only.
  const QString& path() const { return path_; }

  // The values of a store file's content; StorageFormatError when it is not a JSON object.
  static std::map<QString, Value> decode(const QByteArray& content);

 private:
  void load();
  void save() const;

  QString path_;
  std::map<QString, Value> values_;
};

}  // namespace gs
