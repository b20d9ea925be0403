/*
 * Writes the JSON of a task request, in which TaskData wraps TaskPayload, and reads and writes the
 * fuller TaskResponse record. In a response only "payload" and "result" may be missing; the other
 * keys are required.
 */
#include "app/models/task_records.h"

#include "app/models/json_fields.h"

namespace gs {

using namespace JsonFields;

Json TaskPayload::toJson() const {
  return Json{{"terminal_id", JsonFields::toJson(terminalId)},
              {"device_name", JsonFields::toJson(deviceName)},
              {"component_key", JsonFields::toJson(componentKey)}};
}

Json TaskData::toJson() const {
  return Json{{"method", JsonFields::toJson(method)},
              {"relative_expiration", relativeExpiration},
              {"payload", payload.toJson()}};
}

TaskResponse TaskResponse::fromJson(const Json& json) {
  constexpr const char* kRecord = "TaskResponse";
  TaskResponse task;
  task.id = requiredText(json, kRecord, "id");
  task.terminalId = requiredText(json, kRecord, "terminal_id");
  task.componentKey = requiredText(json, kRecord, "component_key");
  task.relativeExpiration = requiredInteger(json, kRecord, "relative_expiration");
  task.method = requiredText(json, kRecord, "method");
  // Absent or null leaves the member unset, but a value that is present must be an object.
  if (hasValue(json, "payload")) task.payload = requiredObject(json, kRecord, "payload");
  task.status = requiredInteger(json, kRecord, "status");
  // Unlike the payload, a result may be of any JSON type and is kept as it came.
  if (hasValue(json, "result")) task.result = json.at("result");
  // Both timestamps stay plain text and are not parsed here, so toJson() repeats them as received.
  task.updatedAt = requiredText(json, kRecord, "updated_at");
  task.createdAt = requiredText(json, kRecord, "created_at");
  return task;
}

Json TaskResponse::toJson() const {
  Json json{{"id", JsonFields::toJson(id)},
            {"terminal_id", JsonFields::toJson(terminalId)},
            {"component_key", JsonFields::toJson(componentKey)},
            {"relative_expiration", relativeExpiration},
            {"method", JsonFields::toJson(method)}};
  // Unset optionals are left out, not written as null; adding keys in steps follows the order in
  // which fromJson() reads them.
  if (payload) json["payload"] = *payload;
  json["status"] = status;
  if (result) json["result"] = *result;
  json["updated_at"] = JsonFields::toJson(updatedAt);
  json["created_at"] = JsonFields::toJson(createdAt);
  return json;
}

}  // namespace gs
