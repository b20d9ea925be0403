#pragma once

#include <QString>

namespace gs::test {

// File faults that only some platforms can stage.

// Sets or clears the immutable flag of a file or folder, which even root cannot get past; false
// where the file system, the user or the platform cannot set it.
bool setImmutable(const QString& path, bool immutable);
// A file whose every read fails with an I/O error; empty where there is none.
QString fileThatFailsToRead();
// Whether taking a file's read permission away stops this process reading it.
bool readPermissionBindsThisProcess();

}  // namespace gs::test
