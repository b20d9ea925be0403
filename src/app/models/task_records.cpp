#include "app/models/task_records.h"

#include "app/models/backend_json.h"
#include "app/models/link_json.h"

namespace gs {

using namespace BackendJson;
using LinkJson::hasValue;
using LinkJson::utf8;

Json TaskPayload::toJson() const {
  return Json{{"terminal_id", utf8(terminalId)},
              {"device_name", utf8(deviceName)},
              {"component_key", utf8(componentKey)}};
}

Json TaskData::toJson() const {
  return Json{{"method", utf8(method)},
              {"relative_expiration", relativeExpiration},
              {"payload", payload.toJson()}};
}

TaskResponse TaskResponse::fromJson(const Json& json) {
  constexpr const char* kRecord = "TaskResponse";
  TaskResponse task;
  task.id = requireText(json, kRecord, "id");
  task.terminalId = requireText(json, kRecord, "terminal_id");
  task.componentKey = requireText(json, kRecord, "component_key");
  task.relativeExpiration = requireTruncatedInteger(json, kRecord, "relative_expiration");
  task.method = requireText(json, kRecord, "method");
  if (hasValue(json, "payload")) task.payload = requireObjectField(json, kRecord, "payload");
  task.status = requireTruncatedInteger(json, kRecord, "status");
  if (hasValue(json, "result")) task.result = json.at("result");
  task.updatedAt = requireText(json, kRecord, "updated_at");
  task.createdAt = requireText(json, kRecord, "created_at");
  return task;
}

Json TaskResponse::toJson() const {
  Json json{{"id", utf8(id)},
            {"terminal_id", utf8(terminalId)},
            {"component_key", utf8(componentKey)},
            {"relative_expiration", relativeExpiration},
            {"method", utf8(method)}};
  if (payload) json["payload"] = *payload;
  json["status"] = status;
  if (result) json["result"] = *result;
  json["updated_at"] = utf8(updatedAt);
  json["created_at"] = utf8(createdAt);
  return json;
}

}  // namespace gs
