/*
 * Converts the start payload and its seconds count to and from JSON, leaving everything under
 * "payload" to PayloadData.
 */
#include "app/models/payload_root.h"

#include "app/models/json_fields.h"

namespace gs {

RootPayload RootPayload::fromJson(const Json& json) {
  using namespace JsonFields;
  RootPayload root;
  root.secondsLeft = requiredInteger(json, "RootPayload", "seconds_left");
  root.payload = PayloadData::fromJson(requiredObject(json, "RootPayload", "payload"));
  return root;
}

Json RootPayload::toJson() const {
  return Json{{"seconds_left", secondsLeft}, {"payload", payload.toJson()}};
}

}  // namespace gs
