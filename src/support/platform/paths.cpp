/*
 * Works out the directories the program reads and writes. Documents, application data and assets
 * each check a process-wide override first and then fall back to a platform lookup: the session's
 * environment variables on Windows, QStandardPaths elsewhere. For assets, the settings are
 * consulted before the disk is probed around the executable.
 */
#include "support/platform/paths.h"

#include "support/settings/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace gs::Paths {

namespace {
struct Overrides {
  QString documents, appData, assets;
};
Overrides& overrides() {
  static Overrides value;
  return value;
}

#ifdef Q_OS_WIN
// The folders the user's session names in its environment (%LOCALAPPDATA%, %USERPROFILE%), so
// that a program started with another environment keeps its files there; the known folders
// where a variable is unset.
QString sessionFolder(const char* variable, const QString& below,
                      QStandardPaths::StandardLocation known) {
  const QString value = qEnvironmentVariable(variable);
  if (value.isEmpty()) return QStandardPaths::writableLocation(known);
  // A USERPROFILE of C:\Users\me with /Documents below it gives C:/Users/me/Documents.
  return QDir::cleanPath(QDir::fromNativeSeparators(value) + below);
}

QString localData() {
  return sessionFolder("LOCALAPPDATA", {}, QStandardPaths::GenericDataLocation);
}
QString documents() {
  return sessionFolder("USERPROFILE", QStringLiteral("/Documents"),
                       QStandardPaths::DocumentsLocation);
}
// Windows keeps settings with the other local data.
QString config() { return localData(); }
#else
QString localData() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}
QString documents() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }
QString config() { return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation); }
#endif

}  // namespace

QString documentsDir() {
  if (!overrides().documents.isEmpty()) return overrides().documents;
  return documents();
}

QString appDataDir() {
  if (!overrides().appData.isEmpty()) return overrides().appData;
  // The application name is read on every call, so it must be set before the first path is asked
  // for.
  return QDir(localData()).filePath(QCoreApplication::applicationName());
}

QString settingsDir() { return QDir(config()).filePath(QStringLiteral("guest-screen")); }

QString assetsDir() {
  if (!overrides().assets.isEmpty()) return overrides().assets;
  const QString configured = Settings::instance().assetsDir();
  if (!configured.isEmpty()) return configured;
  return programAssetsDir(QCoreApplication::applicationDirPath());
}

QString programAssetsDir(const QString& programDir) {
  const QDir dir(programDir);
  const QString beside = dir.filePath(QStringLiteral("assets"));
  if (QFileInfo(beside).isDir()) return beside;
  // For a program in /usr/bin this gives /usr/share/guest-screen.
  const QString installed = QDir::cleanPath(dir.filePath(QStringLiteral("../share/guest-screen")));
  return QFileInfo(installed).isDir() ? installed : beside;
}

void overrideDirectories(const QString& documents, const QString& appData, const QString& assets) {
  // Replaces all three together, so an empty argument also clears an earlier override.
  overrides() = {documents, appData, assets};
}

}  // namespace gs::Paths
