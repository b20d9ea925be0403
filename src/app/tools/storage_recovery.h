#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace gs {

// Opens the key-value store. A store file that was read and is not a valid store is moved
// aside as `.corrupt` and the store opened again empty. A file that cannot be read is left
// alone: the session runs on a store kept in memory, as it does when the recovery fails.
QCoro::Task<> initAppSupportWithPrefsRecovery();
void deleteCorruptSharedPreferencesFile();
// Where the recovery keeps the bytes of the last corrupt store file.
QString corruptPrefsCopyPath();

}  // namespace gs
