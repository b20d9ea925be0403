#pragma once

#include "support/rest/error_alert_presenter.h"

namespace gs {

// The request framework's default error popup: an error alert with the error text as title.
// Without a window to show it on, nothing is shown.
class WidgetAlertPresenter : public ErrorAlertPresenter {
 public:
  void showError(const QString& title, const QString& debugMessage) override;
};

}  // namespace gs
