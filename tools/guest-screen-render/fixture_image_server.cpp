/*
 * Answers GET requests for the files of one folder over loopback HTTP, and rewrites a JSON context
 * so that its web URLs lead there. A request's path becomes a file path inside the folder, or an
 * empty one if it leaves it; the answer is then the file with its MIME type, or 404, and 405 for
 * other methods. The rewriting needs baseUrl(), which is valid only once the constructor has a
 * port.
 */
#include "fixture_image_server.h"

#include <QFile>
#include <QHostAddress>
#include <QMimeDatabase>
#include <QUrl>
#include <QtHttpServer/QHttpServerRequest>
#include <QtHttpServer/QHttpServerResponder>

#include <stdexcept>

namespace gs::render {

namespace {

void answer(QHttpServerResponder&& responder, QHttpServerResponder::StatusCode status,
            const QByteArray& body = {}, const QByteArray& type = "text/plain") {
  responder.write(body, {{"Content-Type", type}}, status);
}

bool isWebUrl(const QString& text) {
  return text.startsWith(QLatin1String("http://")) || text.startsWith(QLatin1String("https://"));
}

}  // namespace

FixtureImageServer::FixtureImageServer(const QString& folder) : folder_(folder) {
  if (!folder_.exists()) throw std::runtime_error("no image folder " + folder.toStdString());
  folder_.makeAbsolute();
  // Port 0 lets the system pick a free one; listen() returns the port it got, or 0 on failure.
  port_ = listen(QHostAddress::LocalHost, 0);
  if (port_ == 0) throw std::runtime_error("the image server could not listen");
}

QString FixtureImageServer::baseUrl() const {
  return QStringLiteral("http://127.0.0.1:%1").arg(port_);
}

QString FixtureImageServer::fileFor(const QString& urlPath) const {
  // A path that climbs out of the folder names no file of it.
  const QString path = QDir::cleanPath(folder_.absolutePath() + QLatin1Char('/') + urlPath);
  // The slash at the end matters: with the folder /srv/img, the path /../img2/a.jpg cleans to
  // /srv/img2/a.jpg, which starts with /srv/img but not with /srv/img/.
  if (!path.startsWith(folder_.absolutePath() + QLatin1Char('/'))) return {};
  return path;
}

bool FixtureImageServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
  if (request.method() != QHttpServerRequest::Method::Get) {
    answer(makeResponder(request, socket), QHttpServerResponder::StatusCode::MethodNotAllowed);
    return true;
  }
  QFile file(fileFor(request.url().path()));
  if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly)) {
    answer(makeResponder(request, socket), QHttpServerResponder::StatusCode::NotFound);
    return true;
  }
  const QByteArray type = QMimeDatabase().mimeTypeForFile(file.fileName()).name().toLatin1();
  answer(makeResponder(request, socket), QHttpServerResponder::StatusCode::Ok, file.readAll(), type);
  return true;
}

void FixtureImageServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
  answer(makeResponder(request, socket), QHttpServerResponder::StatusCode::NotFound);
}

Json withImagesFrom(const Json& context, const QString& baseUrl) {
  if (context.is_string()) {
    const QString text = QString::fromStdString(context.get<std::string>());
    if (!isWebUrl(text)) return context;
    const QUrl url(text);
    // Only the path is kept, still percent-encoded: /promo/a%20b.jpg?w=3 becomes the base URL plus
    // /promo/a%20b.jpg, without the query.
    return (baseUrl + url.path(QUrl::FullyEncoded)).toStdString();
  }
  if (!context.is_structured()) return context;
  Json copy = context;
  // Recurses through arrays and objects alike; an object's keys stay as they are, only its values
  // change.
  for (Json& value : copy) value = withImagesFrom(value, baseUrl);
  return copy;
}

}  // namespace gs::render
