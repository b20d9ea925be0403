#pragma once

#include "support/json/json_serializable_model.h"

#include <QDir>
#include <QString>
#include <QtHttpServer/QAbstractHttpServer>

namespace gs::render {

// Serves the files of one folder on 127.0.0.1, so that a context's images come from local
// files through the program's own image cache. Only GET of a file inside the folder answers.
class FixtureImageServer : public QAbstractHttpServer {
 public:
  // Throws std::runtime_error when the folder is missing or no port is free.
  explicit FixtureImageServer(const QString& folder);

  QString baseUrl() const;

 protected:
  bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
  void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

 private:
  QString fileFor(const QString& urlPath) const;

  QDir folder_;
  quint16 port_ = 0;
};

// The context with every http(s) URL pointed at `baseUrl`, keeping the URL's path: an image at
// https://cdn.example.com/promo/a.jpg is then the file promo/a.jpg of the served folder.
Json withImagesFrom(const Json& context, const QString& baseUrl);

}  // namespace gs::render
