#include "app/models/connect_response.h"

#include "app/models/backend_json.h"
#include "app/models/link_json.h"
#include "support/errors.h"

namespace gs {

using namespace BackendJson;
using LinkJson::hasValue;
using LinkJson::utf8;

namespace {

const Json& requireArray(const Json& object, const char* record, const char* key) {
  const Json& value = requireField(object, record, key);
  if (!value.is_array()) throw FormatError(QStringLiteral("%1: \"%2\" must be an array").arg(record, key));
  return value;
}

}  // namespace

Json Attribute::toJson() const { return Json{{"key", utf8(key)}, {"value", utf8(value)}}; }

Json ConnectData::toJson() const {
  Json list = Json::array();
  for (const Attribute& attribute : attributes) list.push_back(attribute.toJson());
  return Json{{"attributes", std::move(list)}};
}

RabbitMQConfig RabbitMQConfig::fromJson(const Json& json) {
  constexpr const char* kRecord = "RabbitMQConfig";
  RabbitMQConfig config;
  config.user = requireText(json, kRecord, "user");
  config.password = requireText(json, kRecord, "password");
  config.vhost = requireText(json, kRecord, "vhost");
  config.host = requireText(json, kRecord, "host");
  config.port = requireText(json, kRecord, "port");
  return config;
}

Json RabbitMQConfig::toJson() const {
  return Json{{"user", utf8(user)},   {"password", utf8(password)}, {"vhost", utf8(vhost)},
              {"host", utf8(host)},   {"port", utf8(port)}};
}

TerminalConfigData TerminalConfigData::fromJson(const Json& json) {
  constexpr const char* kRecord = "TerminalConfigData";
  requireObject(json, kRecord);
  TerminalConfigData data;
  if (hasValue(json, "session_timeout_minutes"))
    data.sessionTimeoutMinutes = requireTruncatedInteger(json, kRecord, "session_timeout_minutes");
  if (hasValue(json, "settings_pin")) data.settingsPin = requireText(json, kRecord, "settings_pin");
  return data;
}

Json TerminalConfigData::toJson() const {
  Json json = Json::object();
  if (sessionTimeoutMinutes) json["session_timeout_minutes"] = *sessionTimeoutMinutes;
  if (settingsPin) json["settings_pin"] = utf8(*settingsPin);
  return json;
}

TerminalConfig TerminalConfig::fromJson(const Json& json) {
  requireObject(json, "TerminalConfig");
  TerminalConfig config;
  if (hasValue(json, "data"))
    config.data = TerminalConfigData::fromJson(requireObjectField(json, "TerminalConfig", "data"));
  return config;
}

Json TerminalConfig::toJson() const {
  Json json = Json::object();
  if (data) json["data"] = data->toJson();
  return json;
}

TerminalConfig TerminalConfig::copyWith(std::optional<TerminalConfigData> newData) const {
  TerminalConfig copy = *this;
  copy.data = std::move(newData);
  return copy;
}

ConnectResponse ConnectResponse::fromJson(const Json& json) {
  constexpr const char* kRecord = "ConnectResponse";
  ConnectResponse response;
  response.id = requireText(json, kRecord, "id");
  response.number = requireTruncatedInteger(json, kRecord, "number");
  response.rabbitMqConfig =
      RabbitMQConfig::fromJson(requireObjectField(json, kRecord, "rabbit_mq_config"));
  response.config = TerminalConfig::fromJson(requireObjectField(json, kRecord, "config"));
  response.attributes = requireArray(json, kRecord, "attributes");
  response.tasks = requireArray(json, kRecord, "tasks");
  return response;
}

Json ConnectResponse::toJson() const {
  return Json{{"id", utf8(id)},
              {"number", number},
              {"rabbit_mq_config", rabbitMqConfig.toJson()},
              {"config", config.toJson()},
              {"attributes", attributes},
              {"tasks", tasks}};
}

ConnectResponse ConnectResponse::copyWith(TerminalConfig newConfig) const {
  ConnectResponse copy = *this;
  copy.config = std::move(newConfig);
  return copy;
}

}  // namespace gs
