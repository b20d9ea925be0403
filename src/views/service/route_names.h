#pragma once

#include <QString>

namespace gs::RouteNames {

// The names the service windows are pushed under.
inline const QString alert = QStringLiteral("alert");
inline const QString connect = QStringLiteral("connect");
inline const QString settingsPin = QStringLiteral("settings_pin");
inline const QString status = QStringLiteral("status");

}  // namespace gs::RouteNames
