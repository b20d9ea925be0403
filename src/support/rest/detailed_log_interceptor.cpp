/*
 * Dumps each stage of a call as a list of texts, gathered first and then logged one by one.
 * Responses and errors share the same response block, so a failed answer reads like a successful
 * one. The value received is passed on unchanged, and an error stays an error.
 */
#include "support/rest/detailed_log_interceptor.h"

#include "support/logger/log.h"
#include "support/rest/http_texts.h"

namespace gs {

namespace {

// Makes one log call per list element, so a body that contains line breaks is still a single
// entry.
void print(const QStringList& lines) {
  for (const QString& line : lines) logTaggedInfo(DetailedLogInterceptor::kTag, line);
}

QStringList indentedHeaderLines(const HttpHeaders& headers) {
  QStringList lines = HttpTexts::headerLines(headers);
  // The leading space sets header lines apart from the field lines around them.
  for (QString& line : lines) line.prepend(' ');
  return lines;
}

QStringList responseLines(const HttpResponse& response) {
  return QStringList{"uri: " + response.request.url.toString(),
                     "statusCode: " + QString::number(response.statusCode), "headers:"}
         << indentedHeaderLines(response.headers)
         << QStringList{"Response Text:", HttpTexts::responseBody(response.body)};
}

}  // namespace

QCoro::Task<HttpRequestOptions> DetailedLogInterceptor::onRequest(HttpRequestOptions options) {
  print(QStringList{"*** Request ***", "uri: " + options.url.toString(),
                    "method: " + options.method, "headers:"}
        << indentedHeaderLines(options.headers)
        << QStringList{"data:", HttpTexts::requestBody(options.body)});
  co_return options;
}

QCoro::Task<HttpResponse> DetailedLogInterceptor::onResponse(HttpResponse response) {
  print(QStringList{"*** Response ***"} << responseLines(response));
  co_return response;
}

QCoro::Task<ErrorResolution> DetailedLogInterceptor::onError(HttpClientError error) {
  QStringList lines{"*** HttpClientError ***", "uri: " + error.request().url.toString(),
                    errorText(error)};
  // An error without a response ends after its text. With one, the uri is printed twice, first
  // from the error's request and then from the response block.
  if (error.response()) lines << responseLines(*error.response());
  print(lines);
  co_return ErrorResolution(std::move(error));
}

}  // namespace gs
