#pragma once

#include "support/json/json_serializable_model.h"

#include <QString>

namespace gs {

// The token endpoint's answer. Holds credentials: log only maskedJson(), never toJson().
struct AuthData {
  QString accessToken;
  qint64 expiresIn = 0;
  qint64 refreshExpiresIn = 0;
  QString refreshToken;
  QString tokenType;
  qint64 notBeforePolicy = 0;
  QString sessionState;
  QString scope;

  // All eight keys are required; FormatError otherwise.
  static AuthData fromJson(const Json& json);
  Json toJson() const;
  // toJson() with both tokens masked.
  Json maskedJson() const;

  friend bool operator==(const AuthData&, const AuthData&) = default;
};

}  // namespace gs
