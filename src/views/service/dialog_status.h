#pragma once

#include "app/models/payload_root.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace gs {

class WidgetAlert;

// Tells staff which POS terminal the display follows, and offers the one way to unpair it.
class DialogStatus {
 public:
  // Opens the status alert as the route "status" for the start payload in force; completes
  // when it closes.
  static QCoro::Task<> show();
  // The alert for `payload`: title, terminal and restaurant, and the unpairing button.
  static WidgetAlert* create(const std::optional<RootPayload>& payload);
  // Asks for confirmation, then forgets the payload, the terminal link and the order and
  // waits in the connect dialog.
  static QCoro::Task<> unpair();
};

}  // namespace gs
