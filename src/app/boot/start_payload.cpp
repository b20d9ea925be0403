// The start payload of the command line, apart from the rest of the boot so that it can be
// built without the views (the payload fuzzer links only the wire records).
#include "app/boot/start_payload.h"

#include "app/boot/app.h"
#include "support/errors.h"
#include "support/json/json_document.h"
#include "support/json/json_serializable_model.h"
#include "support/logger/log.h"

namespace gs {

QString listText(const QStringList& items) { return '[' + items.join(QStringLiteral(", ")) + ']'; }

std::optional<PayloadData> App::tryParsePayloadData(const QStringList& args) {
  logI(QStringLiteral("tryParsePayloadData in args ") + listText(args));
  if (args.isEmpty()) {
    logI(QStringLiteral("Args is empty skip"));
    return std::nullopt;
  }
  try {
    const Json json = parseJsonDocument(args.join(' ').toUtf8());
    if (!json.is_object()) throw FormatError(QStringLiteral("The arguments are not a JSON object"));
    logI(QStringLiteral("step1 json ") + jsonText(json));
    PayloadData payload = PayloadData::fromJson(json);
    logI(QStringLiteral("step2 payload ") + jsonText(json));
    return payload;
  } catch (const std::exception& error) {
    logE(QStringLiteral("Error parse args"), error);
    return std::nullopt;
  }
}

}  // namespace gs
