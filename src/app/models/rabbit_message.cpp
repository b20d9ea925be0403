#include "app/models/rabbit_message.h"

#include "app/models/backend_json.h"
#include "app/models/date_time_text.h"
#include "app/models/link_json.h"

namespace gs {

using namespace BackendJson;
using LinkJson::hasValue;
using LinkJson::utf8;

namespace {

QString textOrEmpty(const Json& json, const char* record, const char* key) {
  return hasValue(json, key) ? requireText(json, record, key) : QString();
}

}  // namespace

UpdateConfigData UpdateConfigData::fromJson(const Json& json) {
  constexpr const char* kRecord = "UpdateConfigData";
  UpdateConfigData update;
  update.terminalId = requireText(json, kRecord, "terminal_id");
  update.key = requireText(json, kRecord, "key");
  update.data = TerminalConfigData::fromJson(requireObjectField(json, kRecord, "data"));
  return update;
}

Json UpdateConfigData::toJson() const {
  return Json{{"terminal_id", utf8(terminalId)}, {"key", utf8(key)}, {"data", data.toJson()}};
}

CreateTaskData CreateTaskData::fromJson(const Json& json) {
  constexpr const char* kRecord = "CreateTaskData";
  requireObject(json, kRecord);
  CreateTaskData task;
  task.id = textOrEmpty(json, kRecord, "id");
  task.terminalId = textOrEmpty(json, kRecord, "terminal_id");
  task.componentKey = textOrEmpty(json, kRecord, "component_key");
  if (hasValue(json, "relative_expiration"))
    task.relativeExpiration = requireTruncatedInteger(json, kRecord, "relative_expiration");
  task.method = textOrEmpty(json, kRecord, "method");
  task.payload = AppContext::fromJson(requireObjectField(json, kRecord, "payload"));
  if (hasValue(json, "created_at"))
    task.createdAt = parseIsoDateTime(requireText(json, kRecord, "created_at"));
  return task;
}

Json CreateTaskData::toJson() const {
  Json json{{"id", utf8(id)},
            {"terminal_id", utf8(terminalId)},
            {"component_key", utf8(componentKey)},
            {"relative_expiration", relativeExpiration},
            {"method", utf8(method)},
            {"payload", payload.toJson()}};
  if (createdAt) json["created_at"] = utf8(isoText(*createdAt));
  return json;
}

RabbitMessage RabbitMessage::fromJson(const Json& json) {
  constexpr const char* kRecord = "RabbitMessage";
  RabbitMessage message;
  message.method = requireText(json, kRecord, "method");
  const Json& data = requireObjectField(json, kRecord, "data");
  if (message.method == kUpdateConfig) {
    message.data = UpdateConfigData::fromJson(data);
  } else if (message.method == kCreateTask) {
    message.data = CreateTaskData::fromJson(data);
  } else {
    message.data = data;
  }
  return message;
}

Json RabbitMessage::toJson() const {
  Json json{{"method", utf8(method)}};
  std::visit(
      [&json](const auto& value) {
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
  return task && task->method == CreateTaskData::kUpdateContextMethod;
}

}  // namespace gs
