#pragma once

#include "fake_http_service.h"

namespace gs::test {

// The design tool's images API on loopback: GET /v1/images/<file>?ids=<node>&format=png with the
// right "X-Figma-Token" lists a PNG address per known node, served by the same service.
class FakeFigmaApi {
 public:
  static inline const QString kToken = QStringLiteral("figd_fake-token-for-the-loopback-api-0000");

  FakeFigmaApi();

  // A frame of `size` filled with `color`, known under file key and node id ("12:34").
  void addFrame(const QString& fileKey, const QString& nodeId, QSize size, QColor color);
  QString baseUrl() const { return service.baseUrl(); }

  FakeHttpService service;

 private:
  std::map<QString, QByteArray> frames_;  // "file/node" -> PNG
};

}  // namespace gs::test
