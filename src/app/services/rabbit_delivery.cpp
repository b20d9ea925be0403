/*
 * Turns the bytes of a delivery into log text and either a message or a stored exception. A body
 * that cannot be decoded does not make decode throw: the error travels in the result, beside the
 * text to log.
 */
#include "app/services/rabbit_delivery.h"

#include "core/tools/secret_mask.h"
#include "support/errors.h"
#include "support/json/json_document.h"

namespace gs {

namespace {

RabbitMessage decodeMessage(const QByteArray& body) {
  const Json json = parseJsonDocument(body);
  if (!json.is_object())
    throw FormatError(QStringLiteral("A broker message must be a JSON object"));
  return RabbitMessage::fromJson(json);
}

}  // namespace

RabbitDelivery RabbitDelivery::decode(const QByteArray& body) {
  RabbitDelivery delivery{.loggedBody = loggedText(body), .message = {}, .failure = {}};
  try {
    delivery.message = decodeMessage(body);
  } catch (...) {
    delivery.failure = std::current_exception();
  }
  return delivery;
}

QString RabbitDelivery::loggedText(const QByteArray& body) {
  const QString masked =
      SecretMask::maskKeyInText(QString::fromUtf8(body), QStringLiteral("settings_pin"));
  // The limit counts characters but the size counts bytes of the raw body: 3000 Cyrillic letters
  // show 2048 and then size[6000].
  if (masked.size() <= kLoggedBodyChars) return masked;
  return masked.left(kLoggedBodyChars) + QStringLiteral("… size[%1]").arg(body.size());
}

}  // namespace gs
