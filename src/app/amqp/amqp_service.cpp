/*
 * Turns calls made on this object's thread into commands for the broker thread, and that thread's
 * queued signals back into resumed coroutines or callbacks. ask() files a Completion under a new
 * request number, the command carries the number along, and onReplied() finishes the matching
 * entry. Deliveries, consumer ends and connection losses carry a session number instead, which is
 * compared with session_ so that stale ones are dropped. create() and close() both advance
 * session_, and create() has to come before connect(), which needs a client.
 */
#include "app/amqp/amqp_service.h"

#include "app/amqp/amqp_worker.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <random>

namespace gs {

namespace {

Q_LOGGING_CATEGORY(amqpLog, "AMQP", QtInfoMsg)

void developerLog(const QString& text) { qCInfo(amqpLog).noquote() << text; }

const QString kAlphabet =
    QStringLiteral("AaBbCcDdEeFfGgHhIiJjKkLlMmNnOoPpQqRrSsTtUuVvWwXxYyZz1234567890");

}  // namespace

AmqpService::AmqpService() = default;
AmqpService::~AmqpService() = default;

QString AmqpService::randomString() {
  std::mt19937 generator{std::random_device{}()};
  // Both bounds are inclusive, so the upper one is size() - 1: with 62 characters the index runs
  // from 0 to 61.
  std::uniform_int_distribution<qsizetype> pick(0, kAlphabet.size() - 1);
  QString text;
  for (int i = 0; i < 8; ++i) text += kAlphabet[pick(generator)];
  return text;
}

QString AmqpService::randomConnectionName(const QString& name) {
  return randomString() + '_' + name;
}

QString AmqpService::clientHash() const {
  return client_ ? QStringLiteral("AmqpClient#%1").arg(client_->number) : QStringLiteral("null");
}

// The second client's channel reads "AmqpChannel#2.1".
QString AmqpService::channelHash() const {
  return channel_ ? QStringLiteral("AmqpChannel#%1.%2").arg(client_ ? client_->number : 0).arg(*channel_)
                  : QStringLiteral("null");
}

void AmqpService::setCallbacks(std::function<void()> onConnected,
                               std::function<void()> onDisconnected,
                               std::function<void(const AmqpError&)> onError) {
  onConnected_ = std::move(onConnected);
  onDisconnected_ = std::move(onDisconnected);
  onError_ = std::move(onError);
}

// The broker thread starts with the first command, not with the service. Its signals are emitted
// on that thread, and the queued connections run the slots on this object's thread, so pending_,
// session_ and consumer_ need no lock.
AmqpWorker& AmqpService::worker() {
  if (!worker_) {
    worker_ = std::make_unique<AmqpWorker>();
    QObject::connect(worker_.get(), &AmqpWorker::replied, this, &AmqpService::onReplied,
                     Qt::QueuedConnection);
    QObject::connect(worker_.get(), &AmqpWorker::delivered, this, &AmqpService::onDelivered,
                     Qt::QueuedConnection);
    QObject::connect(worker_.get(), &AmqpWorker::consumerEnded, this,
                     &AmqpService::onConsumerEnded, Qt::QueuedConnection);
    QObject::connect(worker_.get(), &AmqpWorker::connectionLost, this,
                     &AmqpService::onConnectionLost, Qt::QueuedConnection);
  }
  return *worker_;
}

void AmqpService::create(AmqpSettings settings) {
  settings.connectionName = randomConnectionName(settings.connectionName);
  // Sessions and clients count separately because close() advances the session too: create, close,
  // create gives sessions 1, 2, 3 but clients 1 and 2.
  ++session_;
  client_ = Client{++clientsMade_, std::move(settings)};
  channel_.reset();
}

QCoro::Task<> AmqpService::ask(std::function<void(AmqpWorker&, quint64)> command) {
  const quint64 request = ++nextRequest_;
  Completion completion;
  // This relies on copies of a Completion sharing one outcome: onReplied() finishes the copy kept
  // here while the coroutine waits on the local one.
  pending_.emplace(request, completion);
  command(worker(), request);
  auto answered = completion.wait();
  co_await std::move(answered);
}

// An empty error text is the mark of success, and errorKind is then not read. A request that is no
// longer pending is ignored.
void AmqpService::onReplied(quint64 request, const QString& error, int errorKind) {
  auto it = pending_.find(request);
  if (it == pending_.end()) return;
  Completion completion = it->second;
  // The entry goes before the completion is finished, because code resumed by it may call ask()
  // and change the map.
  pending_.erase(it);
  if (error.isEmpty()) {
    completion.succeed();
  } else {
    completion.fail(std::make_exception_ptr(AmqpError(static_cast<AmqpErrorKind>(errorKind), error)));
  }
}

QCoro::Task<> AmqpService::connect() {
  if (!client_) throw StateError(QStringLiteral("AMQP client не инициализирован"));
  // The session and the settings are copied before the wait, since create() or close() may replace
  // both members while the connection is being opened.
  const quint64 session = session_;
  developerLog(QStringLiteral(" [*] AMQP запрошено подключение client[%1] session[%2]")
                   .arg(clientHash())
                   .arg(session));
  const AmqpSettings settings = client_->settings;
  try {
    auto opening = ask([session, settings](AmqpWorker& worker, quint64 request) {
      worker.connect(request, session, settings);
    });
    co_await std::move(opening);
  } catch (const AmqpError& error) {
    // For a stale session this only logs, but the caller of connect() still gets the exception.
    handleError(error, session);
    throw;
  }
  if (session_ == session) {
    onClientConnectedAndChannelCreated(session);
    co_return;
  }
  developerLog(QStringLiteral(" [*] AMQP channel устарел после connect session[%1]").arg(session));
  // The connection opened for a session that was replaced meanwhile, so it is closed again. The
  // worker closes only this session or earlier ones: if session 1 finishes late while 3 is
  // current, the connection of 3 is untouched.
  auto closing = ask([session](AmqpWorker& worker, quint64 request) { worker.close(request, session); });
  co_await std::move(closing);
}

void AmqpService::onClientConnectedAndChannelCreated(quint64 session) {
  if (session != session_) return;
  channel_ = 1;
  developerLog(QStringLiteral("\x1b[32m AMQP client Connected channel[%1] session[%2]")
                   .arg(channelHash())
                   .arg(session));
  // The callback is copied before the call, so it may itself call setCallbacks() without
  // destroying the function being run.
  if (auto callback = onConnected_) callback();
}

void AmqpService::handleError(const AmqpError& error, quint64 session) {
  if (session != session_) {
    developerLog(QStringLiteral(" [*] Игнор устаревшей ошибки AMQP session[%1] ").arg(session) +
                 error.message());
    return;
  }
  developerLog(QStringLiteral(" [*] Исключение AMQP ") + error.message() +
               QStringLiteral(" session[%1]").arg(session));
  // The error callback runs before the disconnect callback, and the latter is skipped for kind
  // `other`, which leaves the connection up.
  if (auto callback = onError_) callback(error);
  if (error.isClientFailure()) {
    if (auto callback = onDisconnected_) callback();
  }
}

QCoro::Task<> AmqpService::close() {
  // The number advances before the first suspension, so events of the closed session are already
  // stale while the worker is still closing it. With session 1 current, `closed` is 1 and session_
  // becomes 2.
  const quint64 closed = session_++;
  channel_.reset();
  consumer_.reset();
  // Taking the client out first means that a second close() finds none and sends no command.
  if (std::exchange(client_, std::nullopt)) {
    try {
      auto closing = ask([closed](AmqpWorker& worker, quint64 request) { worker.close(request, closed); });
      co_await std::move(closing);
    } catch (const std::exception& error) {
      developerLog(QStringLiteral(" [*] Не удалось закрыть AMQP client ") + QString::fromUtf8(error.what()));
    }
  }
  developerLog(QStringLiteral(" [*] AMQP закрыт session[%1]").arg(closed));
}

// This check covers only the moment of the call. The session may still be replaced while the
// command is queued, so the worker compares it again before acting.
void AmqpService::requireCurrent(quint64 session) const {
  if (session != session_ || !client_) {
    throw StateError(QStringLiteral("AMQP session[%1] устарела, текущая session[%2]")
                         .arg(session)
                         .arg(session_));
  }
}

QCoro::Task<> AmqpService::declareQueue(quint64 session, QString queue, AmqpQueueFlags flags) {
  requireCurrent(session);
  auto declaring = ask([session, queue, flags](AmqpWorker& worker, quint64 request) {
    worker.declareQueue(request, session, queue, flags);
  });
  co_await std::move(declaring);
}

QCoro::Task<> AmqpService::consume(quint64 session, QString queue, QString consumerTag,
                                   AmqpConsumeFlags flags, AmqpConsumer consumer) {
  requireCurrent(session);
  // The consumer is stored before the command is posted, because onDelivered() drops any body that
  // arrives while none is set.
  consumer_ = std::move(consumer);
  consumerSession_ = session;
  auto consuming = ask([session, queue, consumerTag, flags](AmqpWorker& worker, quint64 request) {
    worker.consume(request, session, queue, consumerTag, flags);
  });
  co_await std::move(consuming);
}

void AmqpService::onDispose() {
  if (!worker_) return;
  if (!worker_->stop(AmqpWorker::kStopLimit)) {
    developerLog(QStringLiteral(" [*] AMQP поток не завершился вовремя и оставлен"));
  }
  // The answers the thread gave before it ended are still queued; without them the operations
  // that wait would never finish.
  QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
  // The map is emptied before its entries are failed, so that a resumed operation cannot change
  // the container being walked.
  for (auto& waiting : std::exchange(pending_, {})) {
    waiting.second.fail(std::make_exception_ptr(
        AmqpError(AmqpErrorKind::other, QStringLiteral("AMQP остановлен"))));
  }
}

void AmqpService::onDelivered(quint64 session, const QByteArray& body) {
  if (session != session_ || session != consumerSession_ || !consumer_) {
    developerLog(QStringLiteral(" [*] Игнор устаревшей доставки AMQP session[%1]").arg(session));
    return;
  }
  // The handler is copied because it may close the service or replace the consumer, which would
  // destroy the function while it runs.
  auto onMessage = consumer_->onMessage;
  onMessage(body);
}

void AmqpService::onConsumerEnded(quint64 session, const QString& error) {
  if (session != session_ || session != consumerSession_ || !consumer_) return;
  // The consumer is taken out before it is told, so its end is reported once and its handler may
  // start a new consumer.
  const AmqpConsumer consumer = *std::exchange(consumer_, std::nullopt);
  if (error.isEmpty()) {
    consumer.onDone();
  } else {
    consumer.onError(error);
  }
}

void AmqpService::onConnectionLost(quint64 session, int errorKind, const QString& error) {
  // The channel is cleared before the callbacks run, so channelHash() already gives "null" in
  // them. The client and session stay, so connect() can be called again.
  if (session == session_) channel_.reset();
  handleError(AmqpError(static_cast<AmqpErrorKind>(errorKind), error), session);
}

}  // namespace gs
