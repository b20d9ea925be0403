#pragma once

#include "support/rest/http_client.h"

#include <QString>
#include <QUrl>

#include <memory>

namespace gs {

// What every REST client has: its service's base URL and its own HTTP client.
class RestClientBase {
 public:
  RestClientBase(QString baseUrl, std::shared_ptr<HttpClient> client)
      : baseUrl_(std::move(baseUrl)), client_(std::move(client)) {}
  virtual ~RestClientBase() = default;

  const QString& baseUrl() const { return baseUrl_; }
  const std::shared_ptr<HttpClient>& httpClient() const { return client_; }

 protected:
  // The endpoint URL for a path below the base URL.
  QUrl endpoint(const QString& path) const;
  // A value placed inside a path, encoded so that it stays one segment.
  static QString pathSegment(const QString& value);

  // Sends the call and decodes the JSON response with R::fromJson. The running call holds its
  // own copy of the client, not this object.
  template <class R>
  QCoro::Task<R> fetch(HttpRequestOptions options) const {
    return fetchWith<R>(client_, std::move(options));
  }

 private:
  template <class R>
  static QCoro::Task<R> fetchWith(std::shared_ptr<HttpClient> client, HttpRequestOptions options) {
    const HttpResponse response = co_await client->send(std::move(options));
    co_return R::fromJson(response.jsonBody());
  }

  QString baseUrl_;
  std::shared_ptr<HttpClient> client_;
};

}  // namespace gs
