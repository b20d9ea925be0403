#include "support/platform/paths.h"

#include "support/settings/settings.h"

#include <QCoreApplication>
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
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString assetsDir() {
  if (!overrides().assets.isEmpty()) return overrides().assets;
  const QString configured = Settings::instance().assetsDir();
  if (!configured.isEmpty()) return configured;
  return QCoreApplication::applicationDirPath() + QStringLiteral("/assets");
}

void overrideDirectories(const QString& documents, const QString& appData, const QString& assets) {
  overrides() = {documents, appData, assets};
}

}  // namespace gs::Paths
