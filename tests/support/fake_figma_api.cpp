/*
 * Plays a two-step image export: the first call answers with an address on this same service, and
 * fetching that address returns the PNG. Both routes look in the frame map when a request arrives,
 * so frames can be added at any time.
 */
#include "fake_figma_api.h"

#include <QBuffer>
#include <QImage>
#include <QUrlQuery>

namespace gs::test {

FakeFigmaApi::FakeFigmaApi() {
  service.route("GET", "/v1/images/*", [this](const RecordedRequest& request) {
    if (request.header("X-Figma-Token") != kToken) {
      return FakeResponse::json({{"status", 403}, {"err", "Invalid token"}}, 403);
    }
    const QString file = request.path.section('/', 3, 3);
    // The query was recorded percent-encoded, so "12%3A34" has to be decoded to "12:34" to match a
    // key of the map.
    const QString node = QUrlQuery(request.query).queryItemValue("ids", QUrl::FullyDecoded);
    FakeJson images = FakeJson::object();
    if (frames_.count(file + '/' + node)) {
      images[node.toStdString()] =
          (baseUrl() + "/frames/" + file + '/' + QString(node).replace(':', '-')).toStdString();
    } else {
      // An unknown node is still a 200 answer, with null in place of its address.
      images[node.toStdString()] = nullptr;
    }
    return FakeResponse::json({{"err", nullptr}, {"images", images}});
  });
  service.route("GET", "/frames/*/*", [this](const RecordedRequest& request) {
    // Turns the address back into a map key: node "12:34" was published as "12-34". This route
    // asks for no token.
    const QString key =
        request.path.section('/', 2, 2) + '/' + request.path.section('/', 3, 3).replace('-', ':');
    const auto frame = frames_.find(key);
    if (frame == frames_.end()) return FakeResponse::text("frame gone", 404);
    FakeResponse response;
    response.body = frame->second;
    response.contentType = "image/png";
    return response;
  });
}

void FakeFigmaApi::addFrame(const QString& fileKey, const QString& nodeId, QSize size,
                            QColor color) {
  QImage image(size, QImage::Format_ARGB32);
  image.fill(color);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  frames_[fileKey + '/' + nodeId] = png;
}

}  // namespace gs::test
