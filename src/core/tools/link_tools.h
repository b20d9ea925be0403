#pragma once

#include <QString>

namespace gs {

// Makes a design image path absolute: a link that is not empty and does not start with "http"
// (any letter case) gets `base` in front, with one of two meeting slashes dropped; every "///"
// becomes "//".
namespace LinkDesign {
QString useGlobalLinkIfNeed(const QString& link, const QString& base);
}

// The same for file downloads, without the slash adjustment.
namespace LinkCore {
QString useGlobalLinkIfNeed(const QString& link, const QString& base);
}

}  // namespace gs
