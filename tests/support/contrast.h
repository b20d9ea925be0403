#pragma once

#include "views/widgets/designed/kit_style.h"

#include <QColor>

namespace gs::test {

// WCAG 2 contrast ratio of two opaque colours: 1 for equal colours, 21 for black on white.
inline double contrast(const QColor& a, const QColor& b) { return contrastRatio(a, b); }

}  // namespace gs::test
