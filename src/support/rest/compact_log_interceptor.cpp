#include "support/rest/compact_log_interceptor.h"

#include "support/logger/log.h"
#include "support/rest/http_texts.h"
#include "support/rest/request_slowdown.h"
#include "support/timers/scheduler.h"

namespace gs {

using namespace HttpTexts;

QString CompactLogInterceptor::requestLine(const HttpRequestOptions& request) {
  return "=> [" + methodAndUrl(request) + "] headers[" + headersMap(request.headers) + "] data[" +
         requestBody(request.body) + ']';
}

QString CompactLogInterceptor::responseLine(const HttpResponse& response) {
  return "<= [" + methodAndUrl(response.request) + "] code[" +
         QString::number(response.statusCode) + "] headers[" + headersList(response.headers) +
         "] data[" + HttpTexts::responseBody(response.body) + ']';
}

QString CompactLogInterceptor::errorLine(const HttpClientError& error) {
  const QString head = "<= [" + methodAndUrl(error.request()) + ']';
  const QString sentHeaders = "headers[" + headersMap(error.request().headers) + ']';
  if (const auto& response = error.response()) {
    const QString code = QString::number(response->statusCode);
    return head + " ERROR " + code + ' ' + sentHeaders + " [" + methodAndUrl(response->request) +
           "] code[" + code + "] data[" + HttpTexts::responseBody(response->body) + ']';
  }
  QString detail = error.detail();
  detail.replace('\n', QStringLiteral(", "));
  return head + ' ' + sentHeaders + " Exception [" + error.typeName() + "] [" + detail + ']';
}

QCoro::Task<HttpRequestOptions> CompactLogInterceptor::onRequest(HttpRequestOptions options) {
  logTaggedInfo(kTag, requestLine(options));
  co_return options;
}

QCoro::Task<HttpResponse> CompactLogInterceptor::onResponse(HttpResponse response) {
  if (RequestSlowdown::appliesTo(response.request.url)) {
    logTaggedError(kTag, "!= [" + methodAndUrl(response.request) + "] headers[" +
                             headersList(response.headers) + "] Запрос замедлен!");
    co_await delay(milliseconds(RequestSlowdown::slowRequestsMs()));
  }
  logTaggedInfo(kTag, responseLine(response));
  co_return response;
}

QCoro::Task<ErrorResolution> CompactLogInterceptor::onError(HttpClientError error) {
  logTaggedError(kTag, errorLine(error));
  co_return ErrorResolution(std::move(error));
}

}  // namespace gs
