#pragma once

#include <QString>

namespace gs {

// Shows a request's default error popup. The views register the implementation (an error
// alert); when none is registered, or it has no screen to show on, nothing is shown.
class ErrorAlertPresenter {
 public:
  virtual ~ErrorAlertPresenter() = default;
  virtual void showError(const QString& title, const QString& debugMessage) = 0;
};

}  // namespace gs
