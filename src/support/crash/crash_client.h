#pragma once

#include "support/crash/crash_reporter.h"

#include <QNetworkAccessManager>
#include <QUrl>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace gs {

// The address parts of a crash-service DSN: "https://<public key>@<host>/<project>".
struct CrashDsn {
  QString publicKey;
  QUrl envelopeUrl;

  static std::optional<CrashDsn> parse(const QString& text);
};

// Sends events to the crash service as HTTP envelopes, fire and forget.
class CrashClient : public CrashReporter {
 public:
  static constexpr std::size_t kMaxBreadcrumbs = 100;

  CrashClient(CrashDsn dsn, QString release);

  // Reads the DSN setting and, when it is valid, registers a client as the CrashReporter, sends
  // the report a fatal crash left behind, and arms the fatal-crash and terminate handlers.
  // False when off.
  static bool init(const QString& dsn, const QString& release);

  bool isEnabled() const override { return true; }
  void captureException(const QString& type, const QString& message,
                        const QString& stackTrace = {}) override;
  void captureFailedRequest(const FailedRequestEvent& event) override;
  void addBreadcrumb(const QString& category, const QString& message) override;

  // Where a fatal crash leaves its report for the next start.
  static QString pendingReportPath();

 private:
  // std::terminate: the error in flight, with the stack, is kept for the next start.
  [[noreturn]] static void onTerminate();

  Json baseEvent() const;
  Json exceptionEvent(const QString& type, const QString& message, const QString& stackTrace) const;
  // `onAccepted` runs once the service has answered with success.
  void send(Json event, std::function<void()> onAccepted = {});
  void sendPendingReport();

  CrashDsn dsn_;
  QString release_;
  QNetworkAccessManager network_;
  std::deque<Json> breadcrumbs_;
};

}  // namespace gs
