#pragma once

#include <QString>

namespace gs {

// The promotion placeholder picture of the active style.
QString designedAsset();

}  // namespace gs
