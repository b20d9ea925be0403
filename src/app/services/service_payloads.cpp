/*
 * Holds the start payload in memory and mirrors it in storage as JSON text, so that init can
 * restore what setData last wrote.
 */
#include "app/services/service_payloads.h"

#include "support/logger/log.h"
#include "support/registry/registry.h"
#include "support/json/json_document.h"
#include "support/storage/tools_storage.h"

namespace gs {

void ServicePayloads::init() {
  const auto stored = locate<ToolsStorage>()->getStringNullable(keyPayload);
  // A parse error is thrown before the assignment, so the value in memory stays as it was.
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

}  // namespace gs
