#pragma once

#include "core/models/design_config.h"

#include <optional>

namespace gs {

// Holds the design configuration in force and rebuilds it from its layers, strongest first:
// the developer overrides (style and colour theme), the brand, the localization, the build
// configuration and the built-in default.
class ServiceDrovikDesign {
 public:
  ServiceDrovikDesign() : current_(DesignConfig::defaultDesignConfig()) {}

  const DesignConfig& designConfig() const { return current_; }

  // Rebuilds the configuration in force. On failure (a merged configuration that does not
  // parse) the previous one stays and the error propagates.
  void onBuildConfigUpdate();
  // Computes a configuration from the layers without storing it.
  DesignConfig createDesignConfig(const std::optional<DesignConfig>& brandConfig) const;

  // Developer overrides; none clears. Each rebuilds and posts EventDesignUpdate.
  void setDesignConfigType(const std::optional<QString>& preset);
  void setDesignConfigColor(const std::optional<ColorTheme>& theme);
  const std::optional<QString>& presetOverride() const { return presetOverride_; }
  const std::optional<ColorTheme>& colorThemeOverride() const { return colorThemeOverride_; }

  // The configuration with its three styles resolved against the palettes its colour theme
  // chooses (none: basic light, classic dark, modern light).
  static DesignConfig applyColorTheme(const DesignConfig& config);

 private:
  Json overrideLayer() const;
  void rebuildAndNotify();

  DesignConfig current_;
  std::optional<QString> presetOverride_;
  std::optional<ColorTheme> colorThemeOverride_;
};

}  // namespace gs
