#include "file_faults.h"

namespace gs::test {

bool setImmutable(const QString&, bool) { return false; }

QString fileThatFailsToRead() { return {}; }

// Qt's permissions on Windows are the read-only attribute: reading stays allowed.
bool readPermissionBindsThisProcess() { return false; }

}  // namespace gs::test
