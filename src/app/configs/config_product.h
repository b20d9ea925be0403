/*
 * Returns fixed product values and asks Settings for the three service addresses on each call;
 * nothing is cached here, so a caller gets whatever Settings holds at that moment, not a copy
 * taken at start-up.
 */
#pragma once

#include "app/configs/config.h"
#include "support/settings/settings.h"

namespace gs {

// The guest screen's values; the service addresses are deployment settings.
class ConfigProduct : public Config {
 public:
  bool isDebug() const override { return false; }
  bool isTest() const override { return false; }
  QString componentKey() const override { return QStringLiteral("guest-screen-app"); }
  QString authBaseUrl() const override { return Settings::instance().authBaseUrl(); }
  QString terminalsBaseUrl() const override { return Settings::instance().terminalsBaseUrl(); }
  QString payloadsBaseUrl() const override { return Settings::instance().payloadsBaseUrl(); }
};

}  // namespace gs
