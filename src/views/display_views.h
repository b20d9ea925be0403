#pragma once

#include "app/boot/app.h"

namespace gs {

// Registers what the services ask of the views: the error popup, the page transitions and the
// developer screen's opener.
void registerViewServices();

// The views the display runs with, as the entry point hands them to App::start.
App::Views displayViews();

}  // namespace gs
