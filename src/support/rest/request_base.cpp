/*
 * Connects the request template to the progress overlay, the notification bar and the log. The
 * overlay and bar are looked up in the registry at each use, and a missing one does not fail the
 * request. The key returned on showing the overlay is what hides that entry later.
 */
#include "support/rest/request_base.h"

#include "support/logger/log.h"
#include "support/registry/registry.h"
#include "support/tools/tools_flushbar.h"
#include "support/tools/tools_progress_indicator.h"

namespace gs::request_detail {

std::optional<int> showProgressEntry(bool isCancelable, std::function<void()> onCancel) {
  if (!Registry::instance().isRegistered<ToolsProgressIndicator>()) {
    logE(QStringLiteral("No progress overlay is registered; the request runs without one"));
    // Without a key the request has nothing to hide later.
    return std::nullopt;
  }
  return locate<ToolsProgressIndicator>()->show(isCancelable, std::move(onCancel));
}

void hideProgressEntry(int key) {
  // Checked again because the overlay may have been unregistered since the entry was shown.
  if (Registry::instance().isRegistered<ToolsProgressIndicator>()) {
    locate<ToolsProgressIndicator>()->hide(key);
  }
}

void showBarError(const std::optional<QString>& text) {
  if (!text) return;
  if (!Registry::instance().isRegistered<ToolsFlushbar>()) {
    logE(QStringLiteral("No notification bar is registered; not shown: ") + *text);
    return;
  }
  // A std::exception from the bar ends here as a log line and does not reach the caller.
  try {
    locate<ToolsFlushbar>()->showError(*text);
  } catch (const std::exception& error) {
    logE(QStringLiteral("Notification bar failed"), error);
  }
}

void logInternalError(const ErrorObject& error) {
  logTaggedError(QStringLiteral("RequestBase catchInternalError"),
                 "\n\nException[" + error.typeName() + "][\n" + error.text() + "\n]");
}

void logCallbackFailure(const std::exception& error) {
  logE(QStringLiteral("A request callback failed"), error);
}

}  // namespace gs::request_detail
