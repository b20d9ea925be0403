#pragma once

#include "support/json/json_serializable_model.h"

#include <QString>

namespace gs::LinkJson {

// True when `key` is present and not null: optional backend fields treat both the same.
inline bool hasValue(const Json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && !it->is_null();
}

inline std::string utf8(const QString& text) { return text.toStdString(); }

}  // namespace gs::LinkJson
