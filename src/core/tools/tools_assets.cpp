#include "core/tools/tools_assets.h"

#include "support/platform/paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace gs::ToolsAssets {

namespace {
const QString kPrefix = QStringLiteral("assets/");
}

QString filePath(const QString& assetPath) {
  const QString relative =
      assetPath.startsWith(kPrefix) ? assetPath.mid(kPrefix.size()) : assetPath;
  return QDir(Paths::assetsDir()).filePath(relative);
}

QByteArray load(const QString& assetPath) {
  QFile file(filePath(assetPath));
  if (!file.open(QIODevice::ReadOnly)) {
    throw AssetError(
        QStringLiteral("Unable to load asset: \"%1\" (%2)").arg(assetPath, file.errorString()));
  }
  return file.readAll();
}

QStringList list(const QString& assetFolder) {
  const QDir root(Paths::assetsDir());
  QStringList paths;
  QDirIterator it(filePath(assetFolder), QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) paths << kPrefix + root.relativeFilePath(it.next());
  paths.sort();
  return paths;
}

}  // namespace gs::ToolsAssets
