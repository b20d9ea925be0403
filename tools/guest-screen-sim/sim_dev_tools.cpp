/*
 * Sets up the two fakes behind the developer screen and produces the settings that lead a display
 * to them. The link from frameLink and the frame registered in the constructor share the same file
 * and node constants, so the link resolves to that frame.
 */
#include "sim_dev_tools.h"

#include "loopback_tls.h"

#include <QColor>
#include <QSize>

namespace gs::sim {

namespace {

// The shipped configuration in the modern style, so that loading it visibly changes the screen.
test::FakeJson demoDocument() {
  test::FakeJson document = test::FakeConfigBackend::shippedDocument();
  document["general_config"]["config"]["preset"] = "modern";
  return document;
}

}  // namespace

SimDevTools::SimDevTools() : config_(demoDocument()) {
  figma_.addFrame(kFrameFile, kFrameNode, QSize(1920, 1080), QColor(255, 64, 129));
}

test::FakeJson SimDevTools::displaySettings() const {
  // The fake backend's certificate is not in the system's store, so the display needs this file as
  // an extra authority.
  const QString authority = test::loopbackCertificatePath(test::LoopbackCertificate::trusted);
  return {{"config_backend_url", config_.baseUrl().toStdString()},
          {"config_app_id", test::FakeConfigBackend::kAppId.toStdString()},
          {"config_backend_api_key", test::FakeConfigBackend::kApiKey.toStdString()},
          {"extra_ca_certificates", authority.toStdString()},
          {"figma_token", test::FakeFigmaApi::kToken.toStdString()},
          {"figma_api_url", figma_.baseUrl().toStdString()}};
}

QString SimDevTools::frameLink() {
  // Links write the node id with a dash where the API uses a colon: "1:2" becomes "1-2".
  return "https://www.figma.com/design/" + kFrameFile + "/Guest-screen?node-id=" +
         QString(kFrameNode).replace(':', '-');
}

}  // namespace gs::sim
