#pragma once

#include <QString>

namespace gs::test {

// Sets or clears the immutable flag of a directory, which even root cannot get past: nothing can
// be created, removed or renamed in it, while the files already there stay writable. False
// where the file system or the user cannot set it.
bool setImmutable(const QString& directory, bool immutable);

}  // namespace gs::test
