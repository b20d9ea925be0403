#include "app/services/service_payloads.h"

#include "support/logger/log.h"
#include "support/registry/registry.h"
#include "support/rest/http_types.h"
#include "support/storage/tools_storage.h"

namespace gs {

void ServicePayloads::init() {
  const auto stored = locate<ToolsStorage>()->getStringNullable(keyPayload);
  if (stored) pluginConnectionData_ = RootPayload::fromJson(parseJsonDocument(stored->toUtf8()));
}

void ServicePayloads::setData(std::optional<RootPayload> payload) {
  logI(QStringLiteral("Вызван ") +
       (payload ? jsonText(payload->toJson()) : QStringLiteral("null")));
  pluginConnectionData_ = std::move(payload);
  auto storage = locate<ToolsStorage>();
  if (pluginConnectionData_) {
    storage->putString(keyPayload, jsonText(pluginConnectionData_->toJson()));
  } else {
    storage->remove(keyPayload);
  }
}

std::optional<PayloadData> ServicePayloads::tryParsePayloadData(const QStringList& args) {
  logI("tryParsePayloadData in args [" + args.join(QStringLiteral(", ")) + ']');
  if (args.isEmpty()) {
    logI(QStringLiteral("Args is empty skip"));
    return std::nullopt;
  }
  try {
    const Json json = parseJsonDocument(args.join(' ').toUtf8());
    if (!json.is_object()) throw FormatError(QStringLiteral("The arguments are not a JSON object"));
    logI("step1 json " + jsonText(json));
    PayloadData payload = PayloadData::fromJson(json);
    logI("step2 payload " + jsonText(json));
    return payload;
  } catch (const std::exception& error) {
    logE(QStringLiteral("Error parse args"), error);
    return std::nullopt;
  }
}

}  // namespace gs
