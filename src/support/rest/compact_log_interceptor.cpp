/*
 * Logs each stage of a call as one entry whose text comes from the static line functions. Those
 * take headers and bodies from HttpTexts, which masks the Authorization header and the known
 * credential fields. Each step hands on the value it was given, so the logger changes nothing in
 * the call except the time a slowed response takes.
 */
#include "support/rest/compact_log_interceptor.h"

#include "support/logger/log.h"
#include "support/rest/http_texts.h"
#include "support/rest/request_slowdown.h"
#include "support/timers/scheduler.h"

namespace gs {

QString CompactLogInterceptor::requestLine(const HttpRequestOptions& request) {
  return "=> [" + HttpTexts::methodAndUrl(request) + "] headers[" +
         HttpTexts::headersMap(request.headers) + "] data[" + HttpTexts::requestBody(request.body) +
         ']';
}

QString CompactLogInterceptor::responseLine(const HttpResponse& response) {
  return "<= [" + HttpTexts::methodAndUrl(response.request) + "] code[" +
         QString::number(response.statusCode) + "] headers[" +
         HttpTexts::headersList(response.headers) + "] data[" +
         HttpTexts::responseBody(response.body) + ']';
}

QString CompactLogInterceptor::errorLine(const HttpClientError& error) {
  const QString head = "<= [" + HttpTexts::methodAndUrl(error.request()) + ']';
  const QString sentHeaders = "headers[" + HttpTexts::headersMap(error.request().headers) + ']';
  // The headers shown are those sent, not those received. A 404 appears twice, as "ERROR 404" and
  // as "code[404]".
  if (const auto& response = error.response()) {
    const QString code = QString::number(response->statusCode);
    return head + " ERROR " + code + ' ' + sentHeaders + " [" +
           HttpTexts::methodAndUrl(response->request) + "] code[" + code + "] data[" +
           HttpTexts::responseBody(response->body) + ']';
  }
  // No response means no status, so the error's type and detail take its place. Line breaks in the
  // detail would split the entry, hence the commas.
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
    logTaggedError(kTag, "!= [" + HttpTexts::methodAndUrl(response.request) + "] headers[" +
                             HttpTexts::headersList(response.headers) + "] Запрос замедлен!");
    // Suspends only this call. The response line and the interceptors further down the list come
    // after the wait.
    co_await delay(milliseconds(RequestSlowdown::slowRequestsMs()));
  }
  logTaggedInfo(kTag, responseLine(response));
  co_return response;
}

QCoro::Task<ErrorResolution> CompactLogInterceptor::onError(HttpClientError error) {
  logTaggedError(kTag, errorLine(error));
  // Returning the error rather than a response leaves the call failed for the next interceptor to
  // handle.
  co_return ErrorResolution(std::move(error));
}

}  // namespace gs
