#pragma once

#include <QCoro/QCoroTask>

namespace gs {

// Opens the key-value store; a store file that is not valid JSON is deleted and the store opened
// again empty. Every other failure is passed on.
QCoro::Task<> initAppSupportWithPrefsRecovery();
void deleteCorruptSharedPreferencesFile();

}  // namespace gs
