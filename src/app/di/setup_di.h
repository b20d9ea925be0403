#pragma once

#include <QCoro/QCoroTask>

namespace gs {

// Registers every service of the application, then the support library's entries.
QCoro::Task<> setupDI();

// The design, text catalogue, asset and display-scale services that every view reads.
void registerDesignServices();

}  // namespace gs
