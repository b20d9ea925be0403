#pragma once

#include <QCoro/QCoroTask>

namespace gs {

// Registers every service of the application, then the support library's entries.
QCoro::Task<> setupDI();

}  // namespace gs
