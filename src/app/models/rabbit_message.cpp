/*
 * Decodes broker messages and writes them back. RabbitMessage::fromJson() reads the method first,
 * and that decides whether "data" becomes a configuration update, a task or stays raw JSON.
 * Writing goes by the alternative the variant holds, not by the method text.
 */
#include "app/models/rabbit_message.h"

#include "app/models/json_fields.h"
#include "app/models/date_time_text.h"

namespace gs {

using namespace JsonFields;

namespace {

// Only an absent or null key gives the empty string; a present value of another type still goes to
// requiredText() and fails there.
QString textOrEmpty(const Json& json, const char* record, const char* key) {
  return hasValue(json, key) ? requiredText(json, record, key) : QString();
}

}  // namespace

UpdateConfigData UpdateConfigData::fromJson(const Json& json) {
  constexpr const char* kRecord = "UpdateConfigData";
  UpdateConfigData update;
  update.terminalId = requiredText(json, kRecord, "terminal_id");
  update.key = requiredText(json, kRecord, "key");
  update.data = TerminalConfigData::fromJson(requiredObject(json, kRecord, "data"));
  return update;
}

Json UpdateConfigData::toJson() const {
  return Json{{"terminal_id", JsonFields::toJson(terminalId)}, {"key", JsonFields::toJson(key)}, {"data", data.toJson()}};
}

CreateTaskData CreateTaskData::fromJson(const Json& json) {
  constexpr const char* kRecord = "CreateTaskData";
  // The first lookups are for optional keys, so this check keeps a value that is not an object
  // from being taken for a task with those keys absent.
  requireObject(json, kRecord);
  CreateTaskData task;
  task.id = textOrEmpty(json, kRecord, "id");
  task.terminalId = textOrEmpty(json, kRecord, "terminal_id");
  task.componentKey = textOrEmpty(json, kRecord, "component_key");
  if (hasValue(json, "relative_expiration"))
    task.relativeExpiration = requiredInteger(json, kRecord, "relative_expiration");
  task.method = textOrEmpty(json, kRecord, "method");
  task.payload = AppContext::fromJson(requiredObject(json, kRecord, "payload"));
  if (hasValue(json, "created_at"))
    task.createdAt = parseIsoDateTime(requiredText(json, kRecord, "created_at"));
  return task;
}

Json CreateTaskData::toJson() const {
  // These keys are written even if the input lacked them, with relative_expiration as 0 by
  // default; only created_at is left out when unset.
  Json json{{"id", JsonFields::toJson(id)},
            {"terminal_id", JsonFields::toJson(terminalId)},
            {"component_key", JsonFields::toJson(componentKey)},
            {"relative_expiration", relativeExpiration},
            {"method", JsonFields::toJson(method)},
            {"payload", payload.toJson()}};
  if (createdAt) json["created_at"] = JsonFields::toJson(isoText(*createdAt));
  return json;
}

RabbitMessage RabbitMessage::fromJson(const Json& json) {
  constexpr const char* kRecord = "RabbitMessage";
  RabbitMessage message;
  message.method = requiredText(json, kRecord, "method");
  const Json& data = requiredObject(json, kRecord, "data");
  if (message.method == kUpdateConfig) {
    message.data = UpdateConfigData::fromJson(data);
  } else if (message.method == kCreateTask) {
    message.data = CreateTaskData::fromJson(data);
  } else {
    // An unknown method is not an error, but its "data" must still be an object, as
    // requiredObject() above has already run.
    message.data = data;
  }
  return message;
}

Json RabbitMessage::toJson() const {
  Json json{{"method", JsonFields::toJson(method)}};
  std::visit(
      [&json](const auto& value) {
        // Json has no toJson() member, so the choice must be made at compile time; a plain if
        // would not compile for that alternative.
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, Json>) {
          json["data"] = value;
        } else {
          json["data"] = value.toJson();
        }
      },
      data);
  return json;
}

bool RabbitMessage::isGsUpdateContext() const {
  const auto* task = std::get_if<CreateTaskData>(&data);
  // This compares the task's inner method, not the envelope's: a "create_task" message counts only
  // if its task says "gs_update_context". For the other alternatives get_if gives null and the
  // answer is false.
  return task && task->method == CreateTaskData::kUpdateContextMethod;
}

}  // namespace gs
