#pragma once

#include "support/json/json_serializable_model.h"

#include <QString>

namespace gs::SecretMask {

inline const QString kMask = QStringLiteral("********");

// The JSON with the value of every `key` entry, at any depth, replaced by the mask.
Json maskKey(Json json, const std::string& key);

// The same on a JSON text that may not parse: every `"key": value` has its value masked.
QString maskKeyInText(const QString& text, const QString& key);

}  // namespace gs::SecretMask
