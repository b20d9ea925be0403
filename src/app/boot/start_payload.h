#pragma once

#include <QStringList>

namespace gs {

// The items joined by a comma and a space, in square brackets: "[a, b]", as boot lines show the
// program's arguments.
QString listText(const QStringList& items);

}  // namespace gs
