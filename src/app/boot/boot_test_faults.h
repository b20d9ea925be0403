#pragma once

#include "app/boot/app.h"

namespace gs {

// Faults the end-to-end tests ask for through the environment variable GS_TEST_FAULT, to
// watch the program survive them:
//   "hang:<step>"  the boot step never finishes;
//   "throw:<step>" the boot step fails;
//   "paint"        a widget of the started UI throws while painting;
//   "task"         a task nobody awaits throws after the UI started.
// Only the test build of the program (guest-screen-faults) links this; the shipped program
// never reads the variable.
namespace BootTestFaults {

inline const char* const kVariable = "GS_TEST_FAULT";

// The boot hooks that make the faults the variable asks for.
App::TestHooks fromEnvironment();

}  // namespace BootTestFaults

}  // namespace gs
