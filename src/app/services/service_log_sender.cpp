/*
 * Collects log events in a bounded queue and posts them to the log service as one JSON batch. A
 * one-shot timer starts a send, which drops events past the age limit, copies the queue and waits
 * for the answer. The copy shares its event pointers with the queue, so a success removes just the
 * events that were sent and leaves those added meanwhile. Success and failure both restart the
 * timer; a failed batch stays queued for the next send, except for events the service reports as
 * too old.
 */
#include "app/services/service_log_sender.h"

#include "app/services/service_app_context.h"
#include "app/services/service_terminals.h"
#include "support/app/uncaught_errors.h"
#include "support/logger/log.h"
#include "support/settings/settings.h"
#include "support/timers/clock.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QUrl>

#include <unordered_set>

namespace gs {

namespace {

std::string utf8(const QString& text) { return text.toStdString(); }

// An absent or empty value leaves the label out instead of sending it blank.
void putIfPresent(Json& labels, const char* name, const std::optional<QString>& value) {
  if (value && !value->isEmpty()) labels[name] = utf8(*value);
}

// HTTP Basic scheme: the Base64 form of "user:password", so "a:b" becomes "Basic YTpi".
QByteArray basicAuthorization() {
  const Settings& settings = Settings::instance();
  const QByteArray pair =
      (settings.logServiceUser() + ':' + settings.logServicePassword()).toUtf8();
  return "Basic " + pair.toBase64();
}

QUrl pushUrl() { return QUrl(Settings::instance().logServiceUrl() + ServiceLogSender::kPushPath); }

}  // namespace

void ServiceLogSender::addLog(const LogEvent& event) {
  while (queue_.size() >= kMaxQueued) queue_.pop_front();
  // Shared ownership keeps an event alive in a batch being sent even after the size limit has
  // dropped it here. Its address therefore can't be reused by a newer event, which removeSent
  // relies on.
  queue_.push_back(std::make_shared<const LogEvent>(event));
}

void ServiceLogSender::init() {
  if (Settings::instance().logServiceUrl().isEmpty()) {
    logI(QStringLiteral("Сервис логов не задан в настройках, логи не отправляются"));
    return;
  }
  updateTimer();
}

void ServiceLogSender::updateTimer() {
  // The capture is weak so that a pending timer does not keep the service alive.
  timer_ = scheduler().singleShot(kSendInterval, [weak = weak_from_this()] {
    if (auto self = weak.lock()) runDetached(self->sendLogs());
  });
}

QCoro::Task<> ServiceLogSender::sendLogs() {
  // The limit is 86,400,000,000 microseconds, one day; an event exactly that old stays.
  const qsizetype aged = dropBefore(clock().epochMicros() - kMaxAgeMicros);
  if (aged > 0) logI(QStringLiteral("Удалено старых логов: ") + QString::number(aged));
  auto pushing = push(queued());
  co_await std::move(pushing);
}

QCoro::Task<> ServiceLogSender::push(Batch batch) {
  const auto self = shared_from_this();  // the registry may drop the service mid-push
  const QByteArray body = pushBody(batch);
  const PlainHttpClient::Headers headers{{"Content-Type", "application/json"},
                                         {"X-Scope-OrgID", kOrgId},
                                         {"Authorization", basicAuthorization()}};
  QString error;
  sending_ = true;
  try {
    auto posting = http_.post(pushUrl(), body, headers);
    const PlainHttpResponse response = co_await std::move(posting);
    // Accepts the whole 2xx range, such as 204 for a push answered without content.
    if (QString::number(response.status).startsWith('2')) {
      sending_ = false;
      removeSent(batch);
      updateTimer();
      co_return;
    }
    // The status goes into the text because onErrorLogSend looks for "400" there.
    error = QStringLiteral("Ошибка отправки логов код(%1) [%2]")
                .arg(response.status)
                .arg(QString::fromUtf8(response.body));
  } catch (const std::exception& failure) {
    error = errorText(failure);
  }
  sending_ = false;
  onErrorLogSend(error);
}

// Matches by address, not by content, so two events with the same text and time are still told
// apart.
void ServiceLogSender::removeSent(const Batch& batch) {
  const std::unordered_set<const LogEvent*> sent = [&batch] {
    std::unordered_set<const LogEvent*> pointers;
    for (const Entry& entry : batch) pointers.insert(entry.get());
    return pointers;
  }();
  std::erase_if(queue_, [&sent](const Entry& entry) { return sent.contains(entry.get()); });
}

void ServiceLogSender::onErrorLogSend(const QString& error) {
  logE(QStringLiteral("Ошибка при отправке логов в loki [") + error + ']');
  // Both texts are required: another kind of 400 says nothing about age, so it must not cost any
  // events.
  if (error.contains(QLatin1String("400")) && error.contains(QLatin1String("too far behind"))) {
    logI(QStringLiteral("Удаляем старые логи из-за ошибки таймстемпов"));
    dropOlderThan(error);
  }
  updateTimer();
}

void ServiceLogSender::dropOlderThan(const QString& error) {
  static const QRegularExpression oldest(
      QStringLiteral("oldest acceptable timestamp is: ([0-9TZ:-]+)"));
  // Without a match the capture is empty, the date is invalid and nothing is dropped.
  const QString timestamp = oldest.match(error).captured(1);
  const QDateTime cutoff = QDateTime::fromString(timestamp, Qt::ISODate);
  if (!cutoff.isValid()) {
    logE(QStringLiteral("Ошибка парсинга времени из ошибки Loki: ") +
         QStringLiteral("not an ISO 8601 date and time [%1]").arg(timestamp));
    return;
  }
  // Milliseconds become microseconds, the unit of the queued events: 1,500 turns into 1,500,000.
  const qsizetype dropped = dropBefore(cutoff.toMSecsSinceEpoch() * 1000);
  logI(QStringLiteral("Удалено %1 логов старше %2").arg(dropped).arg(timestamp));
}

qsizetype ServiceLogSender::dropBefore(qint64 epochMicros) {
  return static_cast<qsizetype>(std::erase_if(
      queue_, [epochMicros](const Entry& entry) { return entry->epochMicros < epochMicros; }));
}

QByteArray ServiceLogSender::pushBody(const Batch& events) const {
  return QByteArray::fromStdString(getBody(events).dump());
}

Json ServiceLogSender::getBody(const Batch& events) const {
  return Json{{"streams", Json::array({getStream(events)})}};
}

// The labels are read once per push and cover the whole batch, including events logged while
// another order was on screen.
Json ServiceLogSender::getStream(const Batch& events) const {
  return Json{{"stream", getStreamLabels()}, {"values", logsToJson(events)}};
}

Json ServiceLogSender::getStreamLabels() const {
  auto& registry = Registry::instance();
  // Logging can run before the other services are registered, so each is checked before it is
  // located.
  const QString guestId = registry.isRegistered<ServiceTerminals>()
                              ? locate<ServiceTerminals>()->terminalId()
                              : QString();
  Json labels{{"guest_id", utf8(guestId)}};
  if (!registry.isRegistered<ServiceAppContext>()) return labels;
  const auto context = locate<ServiceAppContext>()->payload();
  if (!context) return labels;
  putIfPresent(labels, "context_terminalID", context->terminalId());
  if (const auto& order = context->order()) {
    putIfPresent(labels, "context_orderNum", order->number());
    putIfPresent(labels, "context_orderId", order->id());
  }
  return labels;
}

Json ServiceLogSender::logsToJson(const Batch& events) {
  Json values = Json::array();
  for (const Entry& event : events) {
    // The service expects nanoseconds as a string: 1,500,000 microseconds are sent as
    // "1500000000".
    values.push_back(
        Json::array({std::to_string(event->epochMicros * 1000), utf8(event->message)}));
  }
  return values;
}

}  // namespace gs
