#pragma once

#include <QString>

#include <functional>

namespace gs {

// Shows a request's default error popup. The views register the implementation (an error
// alert); when none is registered, or it has no screen to show on, nothing is shown.
class ErrorAlertPresenter {
 public:
  virtual ~ErrorAlertPresenter() = default;
  virtual void showError(const QString& title, const QString& debugMessage) = 0;

  // Shows the not cancelable error alert whose repeat button runs `retry` (and taps itself after
  // its countdown); `onClosed` runs when it closes. False when there is no screen to show it on.
  virtual bool showErrorRetry(const QString& debugMessage, std::function<void()> retry,
                              std::function<void()> onClosed) {
    (void)debugMessage, (void)retry, (void)onClosed;
    return false;
  }
};

}  // namespace gs
