#include "views/service/widget_alert_presenter.h"

#include "support/app/uncaught_errors.h"
#include "support/logger/log.h"
#include "support/registry/registry.h"
#include "support/tools/tools_navigator.h"
#include "views/service/widget_alert.h"

namespace gs {

namespace {

// A popup that cannot open is not worth more than a log line.
QCoro::Task<> openQuietly(WidgetAlert* alert) {
  try {
    auto opening = alert->open();
    co_await std::move(opening);
  } catch (const std::exception& error) {
    logE(QStringLiteral("Error alert not shown"), error);
  }
}

}  // namespace

void WidgetAlertPresenter::showError(const QString& title, const QString& debugMessage) {
  if (!Registry::instance().isRegistered<ToolsNavigator>() || !locate<ToolsNavigator>()->host())
    return;
  WidgetAlert::Options options;
  options.isError = true;
  options.debugMessage = debugMessage;
  runDetached(openQuietly(new WidgetAlert(title, std::move(options))));
}

}  // namespace gs
