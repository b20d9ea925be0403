/*
 * Shows request errors as alerts in detached tasks, so the callers do not wait for the window to
 * close. Both methods check for a navigator before creating the alert and then hand it to
 * openQuietly(), which logs a failed opening.
 */
#include "views/service/widget_alert_presenter.h"

#include "support/app/uncaught_errors.h"
#include "support/logger/log.h"
#include "support/tools/tools_navigator.h"
#include "views/service/widget_alert.h"

namespace gs {

namespace {

// A popup that cannot open is not worth more than a log line.
QCoro::Task<> openQuietly(WidgetAlert* alert, bool isCancelable, std::function<void()> onClosed) {
  try {
    auto opening = alert->open(isCancelable);
    co_await std::move(opening);
  } catch (const std::exception& error) {
    logE(QStringLiteral("Error alert not shown"), error);
  }
  // Reached after a caught failure as well as after a normal close, so the caller hears back
  // either way.
  if (onClosed) onClosed();
}

}  // namespace

void WidgetAlertPresenter::showError(const QString& title, const QString& debugMessage) {
  if (!hasNavigatorContext()) return;
  WidgetAlert::Options options;
  options.isError = true;
  options.debugMessage = debugMessage;
  runDetached(openQuietly(new WidgetAlert(title, std::move(options)), true, {}));
}

bool WidgetAlertPresenter::showErrorRetry(const QString& debugMessage, std::function<void()> retry,
                                          std::function<void()> onClosed) {
  // On false neither `retry` nor `onClosed` will be called.
  if (!hasNavigatorContext()) return false;
  runDetached(openQuietly(WidgetAlert::errorRetry(debugMessage, std::move(retry)), false,
                          std::move(onClosed)));
  return true;
}

}  // namespace gs
