#include "app/tools/storage_recovery.h"

#include "app/boot/boot_logger.h"
#include "support/app/app_support.h"
#include "support/registry/registry.h"
#include "support/storage/prefs_store.h"

#include <QFile>

namespace gs {

QCoro::Task<> initAppSupportWithPrefsRecovery() {
  auto& boot = BootLogger::instance();
  try {
    co_await AppSupport::init();
    co_return;
  } catch (const StorageFormatError& error) {
    boot.log(QStringLiteral("Corrupt prefs detected: ") + errorText(error));
    boot.log(QStringLiteral("Corrupt prefs stack:\n") + readableTypeName(typeid(error)));
  }
  deleteCorruptSharedPreferencesFile();
  boot.log(QStringLiteral("Retrying AppSupport.init after prefs delete"));
  co_await AppSupport::init();
  boot.log(QStringLiteral("AppSupport.init recovered after corrupt prefs"));
}

void deleteCorruptSharedPreferencesFile() {
  auto& boot = BootLogger::instance();
  const QString path = PrefsStore::defaultPath();
  if (!QFile::exists(path)) {
    boot.log(QStringLiteral("No prefs file to delete at: ") + path);
    return;
  }
  boot.log(QStringLiteral("Deleting corrupt prefs file: ") + path);
  if (!QFile::remove(path)) throw StateError(QStringLiteral("Cannot delete ") + path);
}

}  // namespace gs
