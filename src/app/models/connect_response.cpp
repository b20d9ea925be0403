/*
 * Decodes the answer to a connect request and encodes both that answer and the request body.
 * ConnectResponse::fromJson drives the decoding: it reads its own required fields and hands the
 * nested objects to RabbitMQConfig and TerminalConfig, the latter passing its data on to
 * TerminalConfigData. The optional terminal settings are looked up with hasValue first, so absent
 * and null both leave them empty. The copyWith methods return a changed copy and leave the
 * receiver as it was.
 */
#include "app/models/connect_response.h"

#include "app/models/json_fields.h"

namespace gs {

using namespace JsonFields;

Json Attribute::toJson() const { return Json{{"key", JsonFields::toJson(key)}, {"value", JsonFields::toJson(value)}}; }

Json ConnectData::toJson() const {
  Json list = Json::array();
  for (const Attribute& attribute : attributes) list.push_back(attribute.toJson());
  return Json{{"attributes", std::move(list)}};
}

RabbitMQConfig RabbitMQConfig::fromJson(const Json& json) {
  constexpr const char* kRecord = "RabbitMQConfig";
  RabbitMQConfig config;
  // No separate object check is needed, since requiredText makes it and names the record.
  config.user = requiredText(json, kRecord, "user");
  config.password = requiredText(json, kRecord, "password");
  config.vhost = requiredText(json, kRecord, "vhost");
  config.host = requiredText(json, kRecord, "host");
  // A port sent as a JSON number fails, because only text is accepted.
  config.port = requiredText(json, kRecord, "port");
  return config;
}

Json RabbitMQConfig::toJson() const {
  return Json{{"user", JsonFields::toJson(user)},   {"password", JsonFields::toJson(password)}, {"vhost", JsonFields::toJson(vhost)},
              {"host", JsonFields::toJson(host)},   {"port", JsonFields::toJson(port)}};
}

TerminalConfigData TerminalConfigData::fromJson(const Json& json) {
  constexpr const char* kRecord = "TerminalConfigData";
  // Needed because both fields are optional: a lookup in an array or a string finds nothing, so
  // without this check such input would pass as an empty record.
  requireObject(json, kRecord);
  TerminalConfigData data;
  // A key that is present still has to be of the right type; optional covers just absent and null.
  if (hasValue(json, "session_timeout_minutes"))
    data.sessionTimeoutMinutes = requiredInteger(json, kRecord, "session_timeout_minutes");
  if (hasValue(json, "settings_pin")) data.settingsPin = requiredText(json, kRecord, "settings_pin");
  return data;
}

Json TerminalConfigData::toJson() const {
  Json json = Json::object();
  if (sessionTimeoutMinutes) json["session_timeout_minutes"] = *sessionTimeoutMinutes;
  if (settingsPin) json["settings_pin"] = JsonFields::toJson(*settingsPin);
  return json;
}

TerminalConfig TerminalConfig::fromJson(const Json& json) {
  requireObject(json, "TerminalConfig");
  TerminalConfig config;
  if (hasValue(json, "data"))
    config.data = TerminalConfigData::fromJson(requiredObject(json, "TerminalConfig", "data"));
  return config;
}

Json TerminalConfig::toJson() const {
  Json json = Json::object();
  if (data) json["data"] = data->toJson();
  return json;
}

// Replaces the data outright, so passing none clears it.
TerminalConfig TerminalConfig::copyWith(std::optional<TerminalConfigData> newData) const {
  TerminalConfig copy = *this;
  copy.data = std::move(newData);
  return copy;
}

ConnectResponse ConnectResponse::fromJson(const Json& json) {
  constexpr const char* kRecord = "ConnectResponse";
  ConnectResponse response;
  response.id = requiredText(json, kRecord, "id");
  response.number = requiredInteger(json, kRecord, "number");
  // The nested parse runs after requiredObject has returned, so its errors start at the nested
  // record, as in "RabbitMQConfig.host", without "ConnectResponse" in front.
  response.rabbitMqConfig =
      RabbitMQConfig::fromJson(requiredObject(json, kRecord, "rabbit_mq_config"));
  response.config = TerminalConfig::fromJson(requiredObject(json, kRecord, "config"));
  // Copied as raw JSON: the elements are not checked, and toJson() writes them back unchanged.
  response.attributes = requiredArray(json, kRecord, "attributes");
  response.tasks = requiredArray(json, kRecord, "tasks");
  return response;
}

Json ConnectResponse::toJson() const {
  return Json{{"id", JsonFields::toJson(id)},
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
