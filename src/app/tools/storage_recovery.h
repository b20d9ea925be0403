#pragma once

#include <QCoro/QCoroTask>

namespace gs {

// Opens the key-value store. A store file that is not valid JSON or cannot be read is deleted
// (a directory in its place is moved aside) and the store opened again empty; when even that
// fails, the store is kept in memory for the session.
QCoro::Task<> initAppSupportWithPrefsRecovery();
void deleteCorruptSharedPreferencesFile();

}  // namespace gs
