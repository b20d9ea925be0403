/*
 * Talks to the terminals service: a PUT connects a component, a POST gives it a task, and a GET
 * reads a task back by its id. Each method fills in the request options and leaves sending and
 * decoding to fetch. The terminals client adds the bearer header and repeats calls after a token
 * refresh.
 */
#include "app/api/terminals_rest_client.h"

#include "app/api/api_http_clients.h"
#include "support/settings/settings.h"

#include <QUrlQuery>

namespace gs {

TerminalsRestClient::TerminalsRestClient()
    : RestClientBase(Settings::instance().terminalsBaseUrl(), ApiHttpClients::terminals()) {}

// Ids come from the service and the start payload: each stays one path segment.
QString TerminalsRestClient::componentPath(const QString& terminalId, const QString& component) {
  // Only the ids are encoded, the slashes around them are not: t1 and printer give
  // /api/v1/terminals/t1/components/printer, to which the callers append /connect or /tasks.
  return "/api/v1/terminals/" + pathSegment(terminalId) + "/components/" + pathSegment(component);
}

QCoro::Task<ConnectResponse> TerminalsRestClient::sendConnect(const QString& componentKey,
                                                              const ConnectData& body,
                                                              const QString& terminalId) const {
  HttpRequestOptions options;
  options.method = QStringLiteral("PUT");
  options.url = endpoint(componentPath(terminalId, componentKey) + "/connect");
  options.body = body.toJson();
  return fetch<ConnectResponse>(std::move(options));
}

QCoro::Task<TaskResponse> TerminalsRestClient::sendTask(const QString& componentName,
                                                        const TaskData& body,
                                                        const QString& terminalId,
                                                        std::optional<bool> wait) const {
  HttpRequestOptions options;
  options.method = QStringLiteral("POST");
  options.url = endpoint(componentPath(terminalId, componentName) + "/tasks");
  // Leaving the parameter out differs from sending false: none gives no query at all, while false
  // gives ?wait=false.
  if (wait) {
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("wait"), *wait ? QStringLiteral("true") : QStringLiteral("false"));
    options.url.setQuery(query);
  }
  options.body = body.toJson();
  return fetch<TaskResponse>(std::move(options));
}

QCoro::Task<TaskResponse> TerminalsRestClient::getTask(const QString& id) const {
  HttpRequestOptions options;
  options.method = QStringLiteral("GET");
  // A task is addressed by its id alone, without terminal or component.
  options.url = endpoint("/api/v1/tasks/" + pathSegment(id));
  return fetch<TaskResponse>(std::move(options));
}

}  // namespace gs
