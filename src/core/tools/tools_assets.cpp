/*
 * Maps asset names to files in the installation's assets folder and reads them. load, loadDocument
 * and list all resolve their path through filePath, and both readers open the file through one
 * helper, so a failed open ends in the same AssetError.
 */
#include "core/tools/tools_assets.h"

#include "support/platform/paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace gs::ToolsAssets {

namespace {

const QString kPrefix = QStringLiteral("assets/");

// Takes the asset path next to the file so that the message names the asset as the caller wrote
// it, followed by the system's reason.
void openAsset(QFile& file, const QString& assetPath) {
  if (!file.open(QIODevice::ReadOnly)) {
    throw AssetError(
        QStringLiteral("Unable to load asset: \"%1\" (%2)").arg(assetPath, file.errorString()));
  }
}

}  // namespace

QString filePath(const QString& assetPath) {
  const QString relative =
      assetPath.startsWith(kPrefix) ? assetPath.mid(kPrefix.size()) : assetPath;
  return QDir(Paths::assetsDir()).filePath(relative);
}

QByteArray load(const QString& assetPath) {
  QFile file(filePath(assetPath));
  openAsset(file, assetPath);
  return file.readAll();
}

QByteArray loadDocument(const QString& assetPath, qint64 maxBytes) {
  QFile file(filePath(assetPath));
  openAsset(file, assetPath);
  // One byte more than allowed tells an oversized file without reading it whole.
  QByteArray bytes = file.read(maxBytes + 1);
  if (bytes.size() > maxBytes) {
    throw AssetError(
        QStringLiteral("Asset \"%1\" is larger than %2 bytes").arg(assetPath).arg(maxBytes));
  }
  return bytes;
}

QStringList list(const QString& assetFolder) {
  const QDir root(Paths::assetsDir());
  QStringList paths;
  QDirIterator it(filePath(assetFolder), QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) paths << kPrefix + root.relativeFilePath(it.next());
  // QDirIterator promises no order, so sorting makes the result repeatable.
  paths.sort();
  return paths;
}

}  // namespace gs::ToolsAssets
