#pragma once

#include "support/crash/crash_reporter.h"
#include "support/logger/log_event.h"
#include "support/rest/error_alert_presenter.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace gs::test {

// Keeps every log line (message and error text) for assertions.
class RecordingLogOutput : public LogOutput {
 public:
  void output(const OutputEvent& event) override;
  const QStringList& lines() const { return lines_; }
  QStringList linesContaining(const QString& part) const { return lines_.filter(part); }

 private:
  QStringList lines_;
};

// Registers a logger whose only extra output is a new recorder, and returns the recorder.
std::shared_ptr<RecordingLogOutput> recordLogs();

// A crash reporter that keeps what it is given.
class RecordingCrashReporter : public CrashReporter {
 public:
  struct Exception {
    QString type;
    QString message;
  };

  bool isEnabled() const override { return true; }
  void captureException(const QString& type, const QString& message, const QString&) override {
    exceptions.push_back({type, message});
  }
  void captureFailedRequest(const FailedRequestEvent& event) override {
    failedRequests.push_back(event);
  }
  void addBreadcrumb(const QString& category, const QString& message) override {
    breadcrumbs << category + ": " + message;
  }

  // Every recorded item as text, for searching.
  QStringList allTexts() const;

  std::vector<Exception> exceptions;
  std::vector<FailedRequestEvent> failedRequests;
  QStringList breadcrumbs;
};

// Registers a new recording crash reporter and returns it.
std::shared_ptr<RecordingCrashReporter> recordCrashes();

// An error popup presenter that keeps the popups it was asked to show.
class RecordingAlertPresenter : public ErrorAlertPresenter {
 public:
  struct Alert {
    QString title;
    QString debugMessage;
  };
  void showError(const QString& title, const QString& debugMessage) override {
    alerts.push_back({title, debugMessage});
  }
  QStringList titles() const;

  std::vector<Alert> alerts;
};

std::shared_ptr<RecordingAlertPresenter> recordAlerts();

}  // namespace gs::test
