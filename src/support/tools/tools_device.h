#pragma once

namespace gs {

// Orientation and system-bar settings. A desktop window has neither, so both are no-ops here;
// they exist for the boot step that asks for them.
class ToolsDevice {
 public:
  void lockScreenLandscape() {}
  void setStatusBarDark() {}
};

}  // namespace gs
