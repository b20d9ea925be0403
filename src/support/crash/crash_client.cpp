/*
 * Turns exceptions, failed HTTP requests and the report of an earlier fatal crash into JSON events
 * and posts them to the crash service. init() parses the DSN, registers the client, sends the
 * pending report and then arms the handlers that may write the next one. The capture methods start
 * from baseEvent() and finish in send(), which returns before the reply is in. The terminate
 * handler sends nothing itself: it writes a file that the next start delivers.
 */
#include "support/crash/crash_client.h"

#include "support/errors.h"
#include "support/logger/log.h"
#include "support/platform/fatal_crash_handler.h"
#include "support/platform/paths.h"
#include "support/registry/registry.h"
#include "support/timers/clock.h"

#include <QDir>
#include <QFile>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QUuid>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace gs {

namespace {

Json text(const QString& value) { return value.toStdString(); }

// 1,500,000 microseconds become 1.5.
double epochSeconds() { return static_cast<double>(clock().epochMicros()) / 1e6; }

Json stringMap(const std::map<QString, QString>& values) {
  Json object = Json::object();
  for (const auto& [key, value] : values) object[key.toStdString()] = value.toStdString();
  return object;
}

}  // namespace

std::optional<CrashDsn> CrashDsn::parse(const QString& text) {
  const QUrl url(text, QUrl::StrictMode);
  static const QRegularExpression key(QStringLiteral("^[0-9a-fA-F]{32}$"));
  static const QRegularExpression project(QStringLiteral("^/[0-9]+$"));
  // The key must be exactly 32 hexadecimal digits and the path one number: /42 passes, while /42/
  // and /a/42 give nullopt.
  if (!url.isValid() || (url.scheme() != "https" && url.scheme() != "http") || url.host().isEmpty() ||
      !key.match(url.userName()).hasMatch() || !project.match(url.path()).hasMatch()) {
    return std::nullopt;
  }
  // A path of /42 becomes /api/42/envelope/ on the same scheme, host and port. The key is left out
  // of this address; send() puts it in a header.
  QUrl envelope;
  envelope.setScheme(url.scheme());
  envelope.setHost(url.host());
  // port() is -1 when the DSN names none, and setting -1 leaves the scheme's default in force.
  envelope.setPort(url.port());
  envelope.setPath(QStringLiteral("/api%1/envelope/").arg(url.path()));
  return CrashDsn{url.userName(), envelope};
}

CrashClient::CrashClient(CrashDsn dsn, QString release)
    : dsn_(std::move(dsn)), release_(std::move(release)) {}

bool CrashClient::init(const QString& dsnText, const QString& release) {
  // An empty DSN turns reporting off silently, a malformed one with a log line. Either way nothing
  // is registered and no handler is armed.
  if (dsnText.isEmpty()) return false;
  auto dsn = CrashDsn::parse(dsnText);
  if (!dsn) {
    logE(QStringLiteral("Crash reporter DSN is not valid; crash reporting is off"));
    return false;
  }
  auto client = std::make_shared<CrashClient>(*dsn, release);
  auto& registry = Registry::instance();
  // An earlier reporter is taken out first, so that this client fills the place.
  registry.unregister<CrashReporter>();
  registry.registerInstance<CrashReporter>(client);
  // The old report is read into memory here, before the handlers below are armed with the same
  // path; a crash after that could overwrite the file unread.
  client->sendPendingReport();
  FatalCrashHandler::install(pendingReportPath());
  std::set_terminate(onTerminate);
  return true;
}

void CrashClient::onTerminate() {
  // Null when terminate was called with no exception in flight, for example by destroying a thread
  // that is still joinable.
  const std::exception_ptr error = std::current_exception();
  const QString type = error ? exceptionTypeName(error) : QStringLiteral("std::terminate");
  const QString message = error
                              ? errorText(error)
                              : QStringLiteral("std::terminate called without an active exception");
  std::fprintf(stderr, "Terminating: %s: %s\n", qPrintable(type), qPrintable(message));
  // The report is this one, not the abort signal's that follows.
  if (FatalCrashHandler::write(pendingReportPath(), type, message)) std::signal(SIGABRT, SIG_DFL);
  // A terminate handler must not return. When the report could not be written, the SIGABRT handler
  // is left in place for this signal.
  std::abort();
}

QString CrashClient::pendingReportPath() {
  return QDir(Paths::documentsDir()).filePath(QStringLiteral("crash_pending.txt"));
}

Json CrashClient::baseEvent() const {
  Json event = Json::object();
  // Id128 gives 32 hexadecimal digits without braces or dashes. send() repeats this id in the
  // envelope header.
  event["event_id"] = QUuid::createUuid().toString(QUuid::Id128).toStdString();
  event["timestamp"] = epochSeconds();
  event["platform"] = "native";
  event["level"] = "error";
  event["release"] = text(release_);
  Json crumbs = Json::array();
  // Copied, not moved: the trail stays in the client and later events carry it too.
  for (const Json& crumb : breadcrumbs_) crumbs.push_back(crumb);
  event["breadcrumbs"] = {{"values", std::move(crumbs)}};
  return event;
}

Json CrashClient::exceptionEvent(const QString& type, const QString& message,
                                 const QString& stackTrace) const {
  Json event = baseEvent();
  // Json::array() spells out that this is a list with one exception in it; with braces alone the
  // library has to guess between an array and an object.
  event["exception"] = {{"values", Json::array({{{"type", text(type)}, {"value", text(message)}}})}};
  if (!stackTrace.isEmpty()) event["extra"] = {{"stack", text(stackTrace)}};
  return event;
}

void CrashClient::captureException(const QString& type, const QString& message,
                                   const QString& stackTrace) {
  send(exceptionEvent(type, message, stackTrace));
}

void CrashClient::captureFailedRequest(const FailedRequestEvent& failed) {
  Json event = baseEvent();
  event["exception"] = {
      {"values", Json::array({{{"type", "HttpException"},
                               {"value", text(failed.message)},
                               {"mechanism",
                                {{"type", "HttpClientError"},
                                 {"description", text(failed.mechanismDescription)}}}}})}};
  Json request = {{"url", text(failed.url)},
                  {"method", text(failed.method)},
                  {"headers", stringMap(failed.headers)}};
  // Optional parts that are not set leave their key out of the event altogether, rather than
  // sending null.
  if (failed.queryString) request["query_string"] = text(*failed.queryString);
  if (failed.requestBody) request["data"] = text(*failed.requestBody);
  event["request"] = std::move(request);
  Json response = {{"status_code", failed.statusCode}};
  if (failed.responseBody) response["data"] = text(*failed.responseBody);
  if (failed.responseBodySize) response["body_size"] = *failed.responseBodySize;
  event["contexts"] = {{"response", std::move(response)}};
  event["transaction"] = text(failed.transaction);
  event["tags"] = stringMap(failed.tags);
  if (!failed.stackTrace.isEmpty()) event["extra"] = {{"stack", text(failed.stackTrace)}};
  send(std::move(event));
}

void CrashClient::addBreadcrumb(const QString& category, const QString& message) {
  breadcrumbs_.push_back(
      {{"timestamp", epochSeconds()}, {"category", text(category)}, {"message", text(message)}});
  // With 100 kept, the 101st pushes out the oldest.
  if (breadcrumbs_.size() > kMaxBreadcrumbs) breadcrumbs_.pop_front();
}

// The body is three parts split by newlines: the envelope header, the item header and the event.
// The event is serialised first because the item header states its length in bytes.
void CrashClient::send(Json event, std::function<void()> onAccepted) {
  // With the default handler, dump() throws on text that is not valid UTF-8; replace puts a
  // substitution character there, so the report still goes out.
  const std::string payload = event.dump(-1, ' ', false, Json::error_handler_t::replace);
  const Json header = {{"event_id", event["event_id"]}};
  const Json item = {{"type", "event"}, {"length", payload.size()}};
  const QByteArray body = QByteArray::fromStdString(header.dump() + '\n' + item.dump() + '\n' + payload);
  QNetworkRequest request(dsn_.envelopeUrl);
  request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-sentry-envelope");
  request.setRawHeader("X-Sentry-Auth",
                       QStringLiteral("Sentry sentry_version=7, sentry_client=guest-screen/%1, sentry_key=%2")
                           .arg(release_, dsn_.publicKey)
                           .toUtf8());
  QNetworkReply* reply = network_.post(request, body);
  // The reply outlives this call and is released by its own handler, through deleteLater() because
  // its signal is still being delivered at that point.
  QObject::connect(reply, &QNetworkReply::finished, reply,
                   [reply, onAccepted = std::move(onAccepted)] {
                     // A failed delivery is only logged and not tried again here. onAccepted is
                     // skipped, which is what keeps a pending report on disk.
                     if (reply->error() != QNetworkReply::NoError) {
                       logE(QStringLiteral("Crash report not delivered"), reply->errorString());
                     } else if (onAccepted) {
                       onAccepted();
                     }
                     reply->deleteLater();
                   });
}

void CrashClient::sendPendingReport() {
  const QString path = pendingReportPath();
  QFile file(path);
  // Without a file there is no crash to report.
  if (!file.open(QIODevice::ReadOnly)) return;
  const auto report = FatalCrashHandler::Report::parse(file.readAll());
  file.close();
  // Kept until the service has it: a report that does not get through goes at the next start.
  send(exceptionEvent(report.type, report.message, report.stack), [path] {
    // Runs after sendPendingReport() has returned, hence the path captured by value. A file that
    // cannot be removed is sent again at the next start.
    if (!QFile::remove(path)) logE(QStringLiteral("Sent crash report not removed: ") + path);
  });
}

}  // namespace gs
