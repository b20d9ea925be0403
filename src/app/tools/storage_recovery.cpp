#include "app/tools/storage_recovery.h"

#include "app/boot/boot_logger.h"
#include "support/app/app_support.h"
#include "support/registry/registry.h"
#include "support/storage/prefs_store.h"
#include "support/storage/tools_storage.h"
#include "support/timers/clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace gs {

namespace {

void logDetected(const QString& what, const std::exception& error) {
  auto& boot = BootLogger::instance();
  boot.log(what + errorText(error));
  boot.log(QStringLiteral("Corrupt prefs stack:\n") + readableTypeName(typeid(error)));
}

// A directory in place of the store was not written by the program: keep its content.
void moveDirectoryAside(const QString& path) {
  const QString aside =
      path + QStringLiteral(".unreadable-") + QString::number(clock().now().toMSecsSinceEpoch());
  BootLogger::instance().log(QStringLiteral("Moving aside the directory in place of prefs: ") +
                             aside);
  if (!QDir().rename(path, aside)) throw StateError(QStringLiteral("Cannot move aside ") + path);
}

QCoro::Task<> retryAfterDelete() {
  auto& boot = BootLogger::instance();
  deleteCorruptSharedPreferencesFile();
  boot.log(QStringLiteral("Retrying AppSupport.init after prefs delete"));
  co_await AppSupport::init();
  boot.log(QStringLiteral("AppSupport.init recovered after corrupt prefs"));
}

}  // namespace

QCoro::Task<> initAppSupportWithPrefsRecovery() {
  try {
    co_await AppSupport::init();
    co_return;
  } catch (const StorageFormatError& error) {
    logDetected(QStringLiteral("Corrupt prefs detected: "), error);
  } catch (const StorageUnreadableError& error) {
    logDetected(QStringLiteral("Unreadable prefs detected: "), error);
  }
  try {
    co_await retryAfterDelete();
  } catch (const AppError& error) {
    BootLogger::instance().log(QStringLiteral("Prefs recovery failed, store kept in memory: ") +
                               errorText(error));
    locate<ToolsStorage>()->openInMemory();
  }
}

void deleteCorruptSharedPreferencesFile() {
  auto& boot = BootLogger::instance();
  const QString path = PrefsStore::defaultPath();
  const QFileInfo file(path);
  if (!file.exists() && !file.isSymLink()) {
    boot.log(QStringLiteral("No prefs file to delete at: ") + path);
    return;
  }
  boot.log(QStringLiteral("Deleting corrupt prefs file: ") + path);
  if (file.isDir() && !file.isSymLink()) {
    moveDirectoryAside(path);
  } else if (!QFile::remove(path)) {
    throw StateError(QStringLiteral("Cannot delete ") + path);
  }
}

}  // namespace gs
