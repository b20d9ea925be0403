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
}  // namespace

QString documentsDir() {
  if (!overrides().documents.isEmpty()) return overrides().documents;
  return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString appDataDir() {
  if (!overrides().appData.isEmpty()) return overrides().appData;
  return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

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
  const QString installed = QDir::cleanPath(dir.filePath(QStringLiteral("../share/guest-screen")));
  return QFileInfo(installed).isDir() ? installed : beside;
}

void overrideDirectories(const QString& documents, const QString& appData, const QString& assets) {
  overrides() = {documents, appData, assets};
}

}  // namespace gs::Paths
