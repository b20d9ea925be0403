#pragma once

#include "support/json/json_serializable_model.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace gs {

// Parses a whole JSON text, keeping the order of object keys. A repeated key keeps its first
// position and its last value. A text that is not one JSON document is a FormatError, which never
// quotes the input, because the input may hold tokens.
Json parseJsonDocument(const QByteArray& text);

// The value of `key` in `object`; null when the key is missing or `object` is not an object.
const Json& jsonMember(const Json& object, const char* key);
// The text of `key` in `object`; none when it is missing or not a text.
std::optional<QString> jsonString(const Json& object, const char* key);

}  // namespace gs
