#include "support/crash/crash_client.h"

#include "support/logger/log.h"
#include "support/platform/paths.h"
#include "support/registry/registry.h"
#include "support/timers/clock.h"

#include <QDir>
#include <QFile>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QUuid>

#include <csignal>
#include <cstring>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <unistd.h>
#endif

namespace gs {

namespace {

Json text(const QString& value) { return value.toStdString(); }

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
  if (!url.isValid() || (url.scheme() != "https" && url.scheme() != "http") || url.host().isEmpty() ||
      !key.match(url.userName()).hasMatch() || !project.match(url.path()).hasMatch()) {
    return std::nullopt;
  }
  QUrl envelope;
  envelope.setScheme(url.scheme());
  envelope.setHost(url.host());
  envelope.setPort(url.port());
  envelope.setPath(QStringLiteral("/api%1/envelope/").arg(url.path()));
  return CrashDsn{url.userName(), envelope};
}

CrashClient::CrashClient(CrashDsn dsn, QString release)
    : dsn_(std::move(dsn)), release_(std::move(release)) {}

bool CrashClient::init(const QString& dsnText, const QString& release) {
  if (dsnText.isEmpty()) return false;
  auto dsn = CrashDsn::parse(dsnText);
  if (!dsn) {
    logE(QStringLiteral("Crash reporter DSN is not valid; crash reporting is off"));
    return false;
  }
  auto client = std::make_shared<CrashClient>(*dsn, release);
  auto& registry = Registry::instance();
  registry.unregister<CrashReporter>();
  registry.registerInstance<CrashReporter>(client);
  client->sendPendingReport();
  installFatalSignalHandler(pendingReportPath());
  return true;
}

QString CrashClient::pendingReportPath() {
  return QDir(Paths::documentsDir()).filePath(QStringLiteral("crash_pending.txt"));
}

Json CrashClient::baseEvent() const {
  Json event = Json::object();
  event["event_id"] = QUuid::createUuid().toString(QUuid::Id128).toStdString();
  event["timestamp"] = epochSeconds();
  event["platform"] = "native";
  event["level"] = "error";
  event["release"] = text(release_);
  Json crumbs = Json::array();
  for (const Json& crumb : breadcrumbs_) crumbs.push_back(crumb);
  event["breadcrumbs"] = {{"values", std::move(crumbs)}};
  return event;
}

void CrashClient::captureException(const QString& type, const QString& message,
                                   const QString& stackTrace) {
  Json event = baseEvent();
  event["exception"] = {{"values", Json::array({{{"type", text(type)}, {"value", text(message)}}})}};
  if (!stackTrace.isEmpty()) event["extra"] = {{"stack", text(stackTrace)}};
  send(std::move(event));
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
  if (breadcrumbs_.size() > kMaxBreadcrumbs) breadcrumbs_.pop_front();
}

void CrashClient::send(Json event) {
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
  QObject::connect(reply, &QNetworkReply::finished, reply, [reply] {
    if (reply->error() != QNetworkReply::NoError) {
      logE(QStringLiteral("Crash report not delivered"), reply->errorString());
    }
    reply->deleteLater();
  });
}

void CrashClient::sendPendingReport() {
  QFile file(pendingReportPath());
  if (!file.open(QIODevice::ReadOnly)) return;
  const QString signal = QString::fromLatin1(file.readAll()).trimmed();
  file.close();
  file.remove();
  captureException(QStringLiteral("FatalSignal"),
                   QStringLiteral("The previous run ended on signal %1").arg(signal));
}

#ifdef Q_OS_WIN

void installFatalSignalHandler(const QString&) {}

#else

namespace {

char reportPath[4096];

extern "C" void onFatalSignal(int signal) {
  // Only async-signal-safe calls here.
  const int fd = ::open(reportPath, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd >= 0) {
    char digits[12];
    int length = 0;
    for (int value = signal; value > 0 && length < 11; value /= 10) digits[length++] = char('0' + value % 10);
    for (int i = length - 1; i >= 0; --i) {
      [[maybe_unused]] auto written = ::write(fd, &digits[i], 1);
    }
    ::close(fd);
  }
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace

void installFatalSignalHandler(const QString& path) {
  const QByteArray encoded = QFile::encodeName(path);
  if (encoded.size() >= static_cast<qsizetype>(sizeof reportPath)) return;
  std::memcpy(reportPath, encoded.constData(), static_cast<size_t>(encoded.size()) + 1);
  for (int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) std::signal(signal, onFatalSignal);
}

#endif

}  // namespace gs
