#pragma once

#include "support/storage/prefs_store.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace gs {

// The single way the program reads and writes state that survives a restart. Reads and
// writes act on memory at once; each change is then written to disk.
class ToolsStorage {
 public:
  // Opens the store once. A failed load is returned to the caller; the next call tries again.
  QCoro::Task<> init();
  bool isOpen() const { return store_ != nullptr; }
  // Opens a store that is never written to disk, when the file cannot be used even after the
  // recovery: the session still has its values and the display runs.
  void openInMemory();

  std::optional<QString> getStringNullable(const QString& key) const;
  QString getString(const QString& key) const;
  void putString(const QString& key, const QString& value);
  void remove(const QString& key);
  bool getBool(const QString& key, bool withLogs = true) const;
  void putBool(const QString& key, bool value);

  // Keys whose values are credentials: masked in log lines and protected at rest.
  static bool isCredentialKey(const QString& key);
  static const QString kMask;

 private:
  PrefsStore& store() const;
  void write(const QString& key, PrefsStore::Value value);
  QString shownValue(const QString& key, const QString& value) const;

  std::unique_ptr<PrefsStore> store_;
};

}  // namespace gs
