#pragma once

#include "support/json/json_serializable_model.h"

#include <QString>

namespace gs::BackendJson {

// Strict readers for the backend's records: a missing key or a value of another JSON type is a
// FormatError that names the record and the key, never the value (values may be tokens).
const Json& requireObject(const Json& json, const char* record);
const Json& requireField(const Json& object, const char* record, const char* key);
QString requireText(const Json& object, const char* record, const char* key);
// A JSON number; a fraction is cut off.
qint64 requireTruncatedInteger(const Json& object, const char* record, const char* key);
const Json& requireObjectField(const Json& object, const char* record, const char* key);

}  // namespace gs::BackendJson
