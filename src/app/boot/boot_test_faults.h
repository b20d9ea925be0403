#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <functional>

namespace gs {

// Faults the end-to-end tests ask for through the environment variable GS_TEST_FAULT, to
// watch the program survive them:
//   "hang:<step>"  the boot step never finishes;
//   "throw:<step>" the boot step fails;
//   "paint"        a widget of the started UI throws while painting;
//   "task"         a task nobody awaits throws after the UI started.
// Unset in production: every function below then changes nothing.
namespace BootTestFaults {

inline const char* const kVariable = "GS_TEST_FAULT";

using Body = std::function<QCoro::Task<>()>;

// The step's body, or the faulty one the variable asks for.
Body stepBody(const QString& stepName, Body body);
// Starts the UI faults the variable asks for, on the started window content.
void afterUiStarted(QWidget* content);

}  // namespace BootTestFaults

}  // namespace gs
