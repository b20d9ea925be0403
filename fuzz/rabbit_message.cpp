// Every broker message body is a JSON envelope, usually a task carrying a whole order context.
// Any body must either decode or fail with a FormatError; a decoded envelope must survive its
// own round trip, and its context must pass the checks of context_checks.h.
#include "app/models/rabbit_message.h"
#include "context_checks.h"
#include "support/errors.h"
#include "support/json/json_document.h"

#include <cstdint>
#include <optional>

namespace {

std::optional<gs::RabbitMessage> decode(const QByteArray& body) {
  try {
    return gs::RabbitMessage::fromJson(gs::parseJsonDocument(body));
  } catch (const gs::FormatError&) {
    return std::nullopt;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto message =
      decode(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  if (!message) return 0;
  const gs::Json encoded = message->toJson();
  gs::fuzz::requireThat(gs::RabbitMessage::fromJson(encoded).toJson() == encoded);
  message->toString();
  message->isGsUpdateContext();
  if (const auto* task = std::get_if<gs::CreateTaskData>(&message->data))
    gs::fuzz::exerciseContext(task->payload);
  return 0;
}
