#pragma once

#include "views/widgets/designed/haptic_widget.h"

#include <memory>

namespace gs {

// Runs a tap action unless the previous one still runs, so that a double tap acts once.
class TapBusyGuard {
 public:
  bool isBusy() const { return *busy_; }
  // The flag clears when the action ends, also when it fails (the failure then propagates).
  QCoro::Task<> run(TapAction action);

 private:
  std::shared_ptr<bool> busy_ = std::make_shared<bool>(false);
};

}  // namespace gs
