/*
 * Carries a call through its interceptors and the network. The request steps run in list order,
 * then the transport, then the response steps in the same order. An error from any of these stages
 * leaves that path and walks the error steps from the start of the list, until one of them
 * supplies a response or the last error is thrown to the caller. Answers outside 200 to 299 take
 * the error path too.
 */
#include "support/rest/http_client.h"

#include "support/rest/reply_size_limit.h"
#include "support/rest/transfer_watchdog.h"

#include <QCoro/QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace gs {

namespace {

QString defaultContentType(const HttpBody& body) {
  if (std::holds_alternative<Json>(body)) return QStringLiteral("application/json");
  if (std::holds_alternative<FormFields>(body)) {
    return QStringLiteral("application/x-www-form-urlencoded");
  }
  if (std::holds_alternative<QString>(body)) return QStringLiteral("text/plain; charset=utf-8");
  // Empty for a request without a body, which then gets no content-type header.
  return {};
}

QByteArray encodeForm(const FormFields& form) {
  QByteArrayList pairs;
  for (const auto& [name, value] : form.fields) {
    // Encoding both sides keeps the separators unambiguous: the field "a b" with the value "c&d"
    // becomes a%20b=c%26d.
    pairs << QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
  }
  return pairs.join('&');
}

QByteArray encodeBody(const HttpBody& body) {
  if (const auto* json = std::get_if<Json>(&body)) return jsonText(*json).toUtf8();
  if (const auto* form = std::get_if<FormFields>(&body)) return encodeForm(*form);
  if (const auto* text = std::get_if<QString>(&body)) return text->toUtf8();
  return {};
}

HttpBody decodeBody(const QByteArray& bytes, const std::optional<QString>& contentType) {
  if (bytes.isEmpty()) return std::monostate{};
  // Looks for "json" anywhere in the type, so application/problem+json is parsed as well.
  if (contentType && contentType->contains(QLatin1String("json"), Qt::CaseInsensitive)) {
    // The last argument turns exceptions off. Malformed JSON comes back as discarded and falls
    // through to plain text, so the body is kept.
    Json json = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (!json.is_discarded()) return json;
  }
  return QString::fromUtf8(bytes);
}

QNetworkRequest networkRequest(const HttpRequestOptions& options) {
  QNetworkRequest request(options.url);
  for (const auto& [name, value] : options.headers.entries()) {
    request.setRawHeader(name.toLatin1(), value.toUtf8());
  }
  return request;
}

HttpHeaders responseHeaders(const QNetworkReply& reply) {
  HttpHeaders headers;
  for (const auto& [name, value] : reply.rawHeaderPairs()) {
    headers.set(QString::fromLatin1(name), QString::fromUtf8(value));
  }
  return headers;
}

// The awaiting coroutine may be resumed from one of the reply's own signals, where deleting the
// reply at once would destroy an object still in use.
struct ReplyDeleter {
  void operator()(QNetworkReply* reply) const { reply->deleteLater(); }
};

}  // namespace

std::shared_ptr<HttpClient> HttpClient::create(HttpLimits limits) {
  return std::shared_ptr<HttpClient>(new HttpClient(limits));
}

HttpClient::HttpClient(HttpLimits limits)
    : limits_(limits), network_(std::make_unique<QNetworkAccessManager>()) {}

HttpClient::~HttpClient() = default;

QCoro::Task<HttpResponse> HttpClient::send(HttpRequestOptions options) {
  // Held in the coroutine's frame so that the client outlives each suspension.
  auto self = shared_from_this();
  // A copy, so changes to the client's list during the call affect later calls only.
  auto chain = interceptors_;
  // A content type set by the caller is kept.
  if (const QString type = defaultContentType(options.body);
      !type.isEmpty() && !options.headers.contains(QStringLiteral("content-type"))) {
    options.headers.set(QStringLiteral("content-type"), type);
  }
  // co_await is not allowed inside a catch block, so the error is carried out of it and resolved
  // afterwards.
  std::optional<HttpClientError> failure;
  try {
    // Passed by copy, not moved: if a step throws, options still hold the request as the last
    // finished step left it, and the handler for unknown errors needs it.
    for (const auto& step : chain) options = co_await step->onRequest(options);
    HttpResponse response = co_await transport(options);
    for (const auto& step : chain) response = co_await step->onResponse(std::move(response));
    co_return response;
  } catch (const HttpClientError& error) {
    failure = error;
  } catch (const std::exception& error) {
    failure = HttpClientError(HttpErrorType::unknown, options, errorText(error));
  }
  co_return co_await resolveError(std::move(chain), std::move(*failure));
}

QCoro::Task<HttpResponse> HttpClient::resolveError(std::vector<std::shared_ptr<Interceptor>> chain,
                                                   HttpClientError error) {
  for (const auto& step : chain) {
    std::optional<ErrorResolution> outcome;
    try {
      // Each step sees the error as the previous one left it.
      outcome = co_await step->onError(error);
    } catch (const HttpClientError& thrown) {
      // An error thrown by a step replaces the current one and the walk goes on with the next
      // step.
      outcome = ErrorResolution(thrown);
    } catch (const std::exception& thrown) {
      outcome = ErrorResolution(
          HttpClientError(HttpErrorType::unknown, error.request(), errorText(thrown)));
    }
    // The first response ends the walk. Later error steps are skipped, and the response steps do
    // not run on it.
    if (auto* response = std::get_if<HttpResponse>(&*outcome)) co_return std::move(*response);
    error = std::get<HttpClientError>(std::move(*outcome));
  }
  throw error;
}

QCoro::Task<HttpResponse> HttpClient::transport(const HttpRequestOptions& options) {
  std::unique_ptr<QNetworkReply, ReplyDeleter> reply(network_->sendCustomRequest(
      networkRequest(options), options.method.toLatin1(), encodeBody(options.body)));
  // Both are declared after the reply they point to, so they are destroyed before it is released.
  TransferWatchdog watchdog(reply.get(), limits_);
  ReplySizeLimit sizeLimit(reply.get(), limits_.maxBodyBytes);
  co_await reply.get();
  // The limits are checked before the status, which arrives with the headers and says nothing
  // about a call that ran out of time or size afterwards.
  if (const auto timeout = watchdog.expired()) {
    throw HttpClientError(*timeout, options, watchdog.expiredMessage());
  }
  if (sizeLimit.exceeded()) {
    throw HttpClientError(
        HttpErrorType::connectionError, options,
        QStringLiteral("The answer is larger than %1 bytes").arg(limits_.maxBodyBytes));
  }
  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  // No status means that no HTTP answer came, as with a refused connection or a host that was not
  // found.
  if (!status.isValid()) {
    throw HttpClientError(HttpErrorType::connectionError, options, reply->errorString());
  }
  HttpResponse response;
  response.statusCode = status.toInt();
  response.headers = responseHeaders(*reply);
  response.body =
      decodeBody(reply->readAll(), response.headers.value(QStringLiteral("content-type")));
  response.request = options;
  // A 204 passes, while a 304 or 404 is thrown with its response attached, so that error steps can
  // read the status and body.
  if (response.statusCode < 200 || response.statusCode >= 300) {
    throw HttpClientError(
        HttpErrorType::badResponse, options,
        QStringLiteral("The server answered with status code %1").arg(response.statusCode),
        std::move(response));
  }
  co_return response;
}

}  // namespace gs
