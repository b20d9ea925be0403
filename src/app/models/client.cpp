/*
 * Maps a guest's five text fields between JSON and Client, leniently on reading and in full on
 * writing.
 */
#include "app/models/client.h"

#include "app/models/json_fields.h"

namespace gs {

using namespace JsonFields;

Client Client::fromJson(const Json& json) {
  requireObject(json);
  Client client;
  // An absent or null key gives empty text, and toJson() then writes "" for it, so the difference
  // is lost on a round trip.
  client.name_ = text(json, "name");
  client.surname_ = text(json, "surname");
  client.phoneNumber_ = text(json, "phoneNumber");
  client.cardNumber_ = text(json, "cardNumber");
  client.imageUrl_ = text(json, "imageUrl");
  return client;
}

Json Client::toJson() const {
  return {{"name", JsonFields::toJson(name_)},
          {"surname", JsonFields::toJson(surname_)},
          {"phoneNumber", JsonFields::toJson(phoneNumber_)},
          {"cardNumber", JsonFields::toJson(cardNumber_)},
          {"imageUrl", JsonFields::toJson(imageUrl_)}};
}

}  // namespace gs
