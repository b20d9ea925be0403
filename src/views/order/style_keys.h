#pragma once

#include "core/models/text_style.h"

#include <QColor>

namespace gs {

// The active style's colour named by its key in the basic, classic and modern sections.
QColor styleColor(const char* basic, const char* classic, const char* modern);
inline QColor styleColor(const char* key) { return styleColor(key, key, key); }

// The active style's text style by key, its size scaled by the font factor.
TextStyle styleText(const char* basic, const char* classic, const char* modern);
inline TextStyle styleText(const char* key) { return styleText(key, key, key); }

// A real as the log lines write it: shortest form, at least one fractional digit ("1920.0").
QString realText(double value);

}  // namespace gs
