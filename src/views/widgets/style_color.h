#pragma once

#include "core/models/style_record.h"

#include <QColor>

namespace gs {

// The style's colour under the key, transparent when the style has none.
QColor colorOf(const StyleRecord& style, const char* key);
// The active style's colour under the key each style names.
QColor styleColor(const char* basic, const char* classic, const char* modern);

}  // namespace gs
