#pragma once

#include "core/models/build_config.h"

namespace gs {

// Localization lookup. The display serves one localization only, so this is always a fresh
// localization without brands; the build configuration's localizations are not consulted.
class ServiceDrovikBaseUrl {
 public:
  Localization getLocalization() const { return Localization(); }
};

}  // namespace gs
