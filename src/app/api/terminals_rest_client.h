#pragma once

#include "app/models/connect_response.h"
#include "app/models/task_records.h"
#include "support/rest/rest_client_base.h"

#include <optional>

namespace gs {

// The terminals service (connect handshake and tasks), on its own base URL and client.
class TerminalsRestClient : public RestClientBase {
 public:
  TerminalsRestClient();

  QCoro::Task<ConnectResponse> sendConnect(const QString& componentKey, const ConnectData& body,
                                           const QString& terminalId) const;
  // `wait` is sent as a query parameter unless none.
  QCoro::Task<TaskResponse> sendTask(const QString& componentName, const TaskData& body,
                                     const QString& terminalId, std::optional<bool> wait) const;
  QCoro::Task<TaskResponse> getTask(const QString& id) const;

 private:
  static QString componentPath(const QString& terminalId, const QString& component);
};

}  // namespace gs
