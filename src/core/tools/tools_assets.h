#pragma once

#include "support/errors.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace gs {

// An installation asset that cannot be read.
class AssetError : public AppError {
  using AppError::AppError;
};

// Installation assets are named "assets/..." and read from the installation's assets folder.
namespace ToolsAssets {

// The file behind an asset path.
QString filePath(const QString& assetPath);
// The asset's bytes; AssetError when it cannot be read.
QByteArray load(const QString& assetPath);
// The same for a document decoded on the UI thread: AssetError also when it is larger than
// `maxBytes`, which bounds what its decoding can cost.
QByteArray loadDocument(const QString& assetPath, qint64 maxBytes);
// Every asset path under a folder ("assets/fonts"), recursively, sorted.
QStringList list(const QString& assetFolder);

}  // namespace ToolsAssets

}  // namespace gs
