#include "app/models/payload_root.h"

#include "app/models/backend_json.h"

namespace gs {

RootPayload RootPayload::fromJson(const Json& json) {
  using namespace BackendJson;
  RootPayload root;
  root.secondsLeft = requireTruncatedInteger(json, "RootPayload", "seconds_left");
  root.payload = PayloadData::fromJson(requireObjectField(json, "RootPayload", "payload"));
  return root;
}

Json RootPayload::toJson() const {
  return Json{{"seconds_left", secondsLeft}, {"payload", payload.toJson()}};
}

}  // namespace gs
