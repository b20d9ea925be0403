/*
 * Puts typed, logged reads and writes in front of a PrefsStore. init or openInMemory must have set
 * the store before a value is touched, since store() throws otherwise. Texts under credential keys
 * are protected on the way in and masked in the log. A failed disk write ends as a log line while
 * the value in memory stays changed.
 */
#include "support/storage/tools_storage.h"

#include "support/logger/log.h"
#include "support/platform/protected_data.h"

namespace gs {

namespace {
const QString kTag = QStringLiteral("ToolsStorage");
}

const QString ToolsStorage::kMask = QStringLiteral("********");

// Decides both masking and protection, so a new credential key has to be listed here before its
// first write.
bool ToolsStorage::isCredentialKey(const QString& key) {
  return key == QLatin1String("ServiceAuth.keyStorageAuthData") ||
         key == QLatin1String("ServiceDrovikAdapter.keyDebugSecret");
}

QCoro::Task<> ToolsStorage::init() {
  // If the constructor throws, store_ stays null and the exception reaches the caller through the
  // task; a store already open is kept.
  if (!store_) store_ = std::make_unique<PrefsStore>();
  co_return;
}

void ToolsStorage::openInMemory() {
  if (store_) return;
  store_ = PrefsStore::inMemory();
  logTaggedError(kTag, QStringLiteral("store kept in memory only; values are lost at exit"));
}

PrefsStore& ToolsStorage::store() const {
  if (!store_) throw StateError(QStringLiteral("ToolsStorage is used before init"));
  return *store_;
}

QString ToolsStorage::shownValue(const QString& key, const QString& value) const {
  return isCredentialKey(key) ? kMask : value;
}

std::optional<QString> ToolsStorage::getStringNullable(const QString& key) const {
  std::optional<QString> result;
  if (const auto* value = store().find(key); value && std::holds_alternative<QString>(*value)) {
    // Stored texts pass through unprotect whatever their key, and when it gives no result the key
    // reads as absent.
    result = ProtectedData::unprotect(std::get<QString>(*value));
    if (!result) logTaggedError(kTag, QStringLiteral("cannot unprotect [%1]; read as absent").arg(key));
  }
  logTaggedInfo(kTag, QStringLiteral("getString[%1][%2]")
                          .arg(key, result ? shownValue(key, *result) : QStringLiteral("null")));
  return result;
}

QString ToolsStorage::getString(const QString& key) const {
  return getStringNullable(key).value_or(QString());
}

void ToolsStorage::putString(const QString& key, const QString& value) {
  logTaggedInfo(kTag, QStringLiteral("putString[%1][%2]").arg(key, shownValue(key, value)));
  write(key, isCredentialKey(key) ? ProtectedData::protect(value) : value);
}

void ToolsStorage::remove(const QString& key) {
  // Fetched outside the try block: the StateError for use before init must reach the caller, while
  // the one for a failed write is only logged.
  auto& target = store();
  try {
    target.remove(key);
  } catch (const StateError& error) {
    logTaggedError(kTag, errorText(error));
  }
  logTaggedInfo(kTag, QStringLiteral("remove[%1]").arg(key));
}

bool ToolsStorage::getBool(const QString& key, bool withLogs) const {
  const auto* value = store().find(key);
  // An absent key reads as false, and so does a stored text, even the text "true".
  const bool result = value && std::holds_alternative<bool>(*value) && std::get<bool>(*value);
  if (withLogs) {
    logTaggedInfo(kTag, QStringLiteral("getString[%1][%2]").arg(key, value ? (result ? "true" : "false") : "null"));
  }
  return result;
}

void ToolsStorage::putBool(const QString& key, bool value) {
  logTaggedInfo(kTag, QStringLiteral("putString[%1][%2]").arg(key, value ? "true" : "false"));
  write(key, value);
}

// A failed disk write keeps the new value in memory and is reported, never thrown at the caller.
void ToolsStorage::write(const QString& key, PrefsStore::Value value) {
  // As in remove, store() stays outside the try block so that use before init still throws.
  auto& target = store();
  try {
    target.set(key, std::move(value));
  } catch (const StateError& error) {
    logTaggedError(kTag, errorText(error));
  }
}

}  // namespace gs
