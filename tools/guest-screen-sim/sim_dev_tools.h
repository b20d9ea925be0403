#pragma once

#include "fake_config_backend.h"
#include "fake_figma_api.h"

namespace gs::sim {

// What the developer screen talks to, on loopback: the configuration backend (over HTTPS with
// the fixture certificate, which the display trusts through its settings) serving the shipped
// configuration in another style, and the design tool's images API with one mockup frame.
class SimDevTools {
 public:
  static inline const QString kFrameFile = QStringLiteral("GuestScreenDemo");
  static inline const QString kFrameNode = QStringLiteral("1:2");

  SimDevTools();

  // The display's settings that point its developer screen here.
  test::FakeJson displaySettings() const;
  // The frame's link, as a designer would copy it from the design tool.
  static QString frameLink();
  QString configUrl() const { return config_.configUrl(); }

 private:
  test::FakeConfigBackend config_;
  test::FakeFigmaApi figma_;
};

}  // namespace gs::sim
