#pragma once

#include "support/rest/error_alert_presenter.h"

namespace gs {

// The request framework's default error popup: an error alert with the error text as title.
// Also the staff's not cancelable retry alert. Without a window to show them on, nothing is
// shown.
class WidgetAlertPresenter : public ErrorAlertPresenter {
 public:
  void showError(const QString& title, const QString& debugMessage) override;
  bool showErrorRetry(const QString& debugMessage, std::function<void()> retry,
                      std::function<void()> onClosed) override;
};

}  // namespace gs
