/*
 * Writes JSON values as compact text, on which the models' printing and comparison rest.
 */
#include "support/json/json_serializable_model.h"

namespace gs {

QString jsonText(const Json& json) {
  // The default error handler would throw on invalid UTF-8.
  return QString::fromStdString(json.dump(-1, ' ', false, Json::error_handler_t::replace));
}

QString JsonSerializableModel::toJsonString() const { return jsonText(toJson()); }

QString JsonSerializableModel::toString() const { return typeName() + ": " + toJsonString(); }

}  // namespace gs
