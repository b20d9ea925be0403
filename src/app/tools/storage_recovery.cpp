/*
 * Opens the application's support layer and turns two kinds of storage failure into a session that
 * can still run. A store with a bad format is logged, moved aside and opened once more; an
 * unreadable one is left in place and replaced by a store in memory. Other exceptions of the first
 * attempt go on to the caller. Each step is written to the boot log.
 */
#include "app/tools/storage_recovery.h"

#include "app/boot/boot_logger.h"
#include "support/app/app_support.h"
#include "support/crash/crash_reporter.h"
#include "support/logger/log.h"
#include "support/registry/registry.h"
#include "support/storage/prefs_store.h"
#include "support/storage/tools_storage.h"

#include <QFile>
#include <QFileInfo>

namespace gs {

namespace {

// The second entry carries the error's type name, not a call stack.
void logCorruptStore(const StorageFormatError& error) {
  auto& boot = BootLogger::instance();
  boot.log(QStringLiteral("Corrupt prefs detected: ") + errorText(error));
  boot.log(QStringLiteral("Corrupt prefs stack:\n") + readableTypeName(typeid(error)));
}

// A file that could not be read may hold the terminal id, the payload and the tokens: it stays
// where it is, and the session runs on values kept in memory.
void runInMemoryAfterReadError(const StorageUnreadableError& error) {
  const QString line = QStringLiteral("Unreadable prefs detected: %1; nothing deleted, store kept "
                                      "in memory for this session")
                           .arg(errorText(error));
  BootLogger::instance().log(line);
  logE(line);
  reportException(error);
  locate<ToolsStorage>()->openInMemory();
}

// The file has to be out of the way before init runs again, or the second attempt would meet the
// same bytes. When the move throws, init is not retried.
QCoro::Task<> retryAfterDelete() {
  auto& boot = BootLogger::instance();
  deleteCorruptSharedPreferencesFile();
  boot.log(QStringLiteral("Retrying AppSupport.init after prefs delete"));
  co_await AppSupport::init();
  boot.log(QStringLiteral("AppSupport.init recovered after corrupt prefs"));
}

}  // namespace

QCoro::Task<> initAppSupportWithPrefsRecovery() {
  // A coroutine cannot co_await inside a catch handler, so the format error is only logged there
  // and control falls out to the retry below. The other two outcomes return at once.
  try {
    co_await AppSupport::init();
    co_return;
  } catch (const StorageFormatError& error) {
    logCorruptStore(error);
  } catch (const StorageUnreadableError& error) {
    runInMemoryAfterReadError(error);
    co_return;
  }
  // Reached only after a format error. There is one retry: an AppError from it ends in the
  // in-memory store, not in another round.
  try {
    co_await retryAfterDelete();
  } catch (const AppError& error) {
    BootLogger::instance().log(QStringLiteral("Prefs recovery failed, store kept in memory: ") +
                               errorText(error));
    locate<ToolsStorage>()->openInMemory();
  }
}

QString corruptPrefsCopyPath() { return PrefsStore::defaultPath() + QStringLiteral(".corrupt"); }

void deleteCorruptSharedPreferencesFile() {
  auto& boot = BootLogger::instance();
  const QString path = PrefsStore::defaultPath();
  // A missing file, or a directory at that path, is no error: the caller goes on to init.
  if (!QFileInfo(path).isFile()) {
    boot.log(QStringLiteral("No prefs file to delete at: ") + path);
    return;
  }
  boot.log(QStringLiteral("Deleting corrupt prefs file: ") + path);
  // The corrupt bytes stay beside the store for support; only the latest corruption is kept.
  const QString copy = corruptPrefsCopyPath();
  // QFile::rename does not overwrite, so the earlier copy has to go first. The result is not
  // checked: with no earlier copy remove fails harmlessly, and a copy that stays makes the rename
  // fail, which throws.
  QFile::remove(copy);
  if (!QFile::rename(path, copy)) throw StateError(QStringLiteral("Cannot delete ") + path);
  boot.log(QStringLiteral("Corrupt prefs content kept in: ") + copy);
}

}  // namespace gs
