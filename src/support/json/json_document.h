#pragma once

#include "support/json/json_serializable_model.h"

#include <QByteArray>

namespace gs {

// Parses a whole JSON text, keeping the order of object keys. A repeated key keeps its first
// position and its last value. A text that is not one JSON document is a FormatError, which never
// quotes the input, because the input may hold tokens.
Json parseJsonDocument(const QByteArray& text);

}  // namespace gs
