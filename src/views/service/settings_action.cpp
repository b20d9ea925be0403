/*
 * Runs the staff entry as one coroutine: the PIN gate first, then either pairing or the status
 * alert. The choice is made after the PIN wait, so it follows the payload held at that moment.
 */
#include "views/service/settings_action.h"

#include "app/services/service_payloads.h"
#include "app/services/service_terminals.h"
#include "support/registry/registry.h"
#include "views/service/dialog_connect.h"
#include "views/service/dialog_result.h"
#include "views/service/dialog_settings_pin.h"
#include "views/service/dialog_status.h"

namespace gs {

QCoro::Task<> runSettingsAction(QPointer<QWidget> panel) {
  if (!locate<ServiceTerminals>()->getSettingsPin().isEmpty()) {
    auto asking = DialogSettingsPin::show();
    const QVariant answer = co_await std::move(asking);
    // The QPointer turns null if the panel is destroyed while the PIN dialog is open.
    if (!isDialogAccepted(answer) || !panel) co_return;
  }
  if (!locate<ServicePayloads>()->pluginConnectionData()) {
    auto pairing = DialogConnect::show(true);
    co_await std::move(pairing);
  } else {
    auto status = DialogStatus::show();
    co_await std::move(status);
  }
}

}  // namespace gs
