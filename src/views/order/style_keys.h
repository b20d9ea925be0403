#pragma once

#include "views/widgets/designed/kit_style.h"

#include <QString>

namespace gs {

// The active style's colour or text style under the same key in every style.
inline QColor styleColor(std::string_view key) { return styleColor(key, key, key); }
inline TextStyle styleText(std::string_view key) { return styleText(key, key, key); }

// A real as the log lines write it: shortest form, at least one fractional digit ("1920.0").
QString realText(double value);

}  // namespace gs
