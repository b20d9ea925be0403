/*
 * Creates the recorders and puts them where the code under test looks for its collaborators: the
 * log recorder into a new logger, the crash reporter and alert presenter into the Registry. Each
 * function returns the same shared object it registered, so a test can read what arrived there
 * later.
 */
#include "recorders.h"

#include "support/logger/logger_setup.h"
#include "support/registry/registry.h"

namespace gs::test {

void RecordingLogOutput::output(const OutputEvent& event) {
  QString line = event.text();
  // A message "save" with the error "disk full" is kept as "save | disk full".
  if (event.origin.error) line += " | " + *event.origin.error;
  lines_ << line;
}

std::shared_ptr<RecordingLogOutput> recordLogs() {
  auto recorder = std::make_shared<RecordingLogOutput>();
  registerLogger(false, {recorder});
  return recorder;
}

QStringList RecordingCrashReporter::allTexts() const {
  // The list is grouped by kind, not by time: breadcrumbs, then exceptions, then failed requests.
  QStringList texts = breadcrumbs;
  for (const auto& exception : exceptions) texts << exception.type + ' ' + exception.message;
  for (const auto& event : failedRequests) {
    // Absent optional fields still add an empty string.
    texts << event.message << event.mechanismDescription << event.url
          << event.queryString.value_or("") << event.method << event.requestBody.value_or("")
          << event.responseBody.value_or("") << event.transaction << event.stackTrace;
    for (const auto& [name, value] : event.headers) texts << name + ": " + value;
    for (const auto& [name, value] : event.tags) texts << name + ": " + value;
  }
  return texts;
}

std::shared_ptr<RecordingCrashReporter> recordCrashes() {
  auto reporter = std::make_shared<RecordingCrashReporter>();
  Registry::instance().registerInstance<CrashReporter>(reporter);
  return reporter;
}

QStringList RecordingAlertPresenter::titles() const {
  QStringList titles;
  for (const auto& alert : alerts) titles << alert.title;
  return titles;
}

std::shared_ptr<RecordingAlertPresenter> recordAlerts() {
  auto presenter = std::make_shared<RecordingAlertPresenter>();
  Registry::instance().registerInstance<ErrorAlertPresenter>(presenter);
  return presenter;
}

}  // namespace gs::test
