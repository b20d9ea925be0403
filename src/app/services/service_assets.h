#pragma once

#include "core/models/build_config.h"

#include <QCoro/QCoroTask>
#include <QHash>

#include <optional>

namespace gs {

// Preloads the assets the build names in "assets/build_assets.json" and the design's loading
// animation, so that views can ask whether an optional image exists, and registers the
// design's fonts.
class ServiceAssets {
 public:
  static inline const QString kBuildAssetsList = QStringLiteral("assets/build_assets.json");

  // Runs once; a second call does nothing. Missing assets are logged, never fatal.
  QCoro::Task<> init();
  // True only when the path, or the path the build asset list gives for it as a name, loaded.
  bool isAssetExists(const QString& path) const;

 private:
  void loadBuildAssets();
  void loadAsset(const QString& path);
  void loadPreloader();

  QHash<QString, bool> loaded_;
  QHash<QString, QString> buildAssets_;
  std::optional<BuildConfig> buildConfig_;
  bool initialised_ = false;
};

}  // namespace gs
