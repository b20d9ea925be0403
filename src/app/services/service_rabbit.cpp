/*
 * Listens to one AMQP queue and applies its messages to the app's state. A start closes the old
 * connection, opens a new session, lets it settle, checks the queue and begins consuming; a shared
 * completion carries the outcome back to the caller. Bodies are decoded on a worker, handed back
 * and routed to a configuration update or, after terminal and time checks, to the screen context.
 * A generation counter, raised by starts and stops and again once consuming begins, lets late
 * callbacks and decoded messages be recognised as stale.
 */
#include "app/services/service_rabbit.h"

#include "app/amqp/amqp_service.h"
#include "app/configs/config.h"
#include "app/models/date_time_text.h"
#include "app/services/service_app_context.h"
#include "app/services/service_connection_health.h"
#include "app/services/service_payloads.h"
#include "app/services/service_reconnect_manager.h"
#include "app/services/service_terminals.h"
#include "support/crash/crash_reporter.h"
#include "support/logger/log.h"
#include "support/timers/clock.h"
#include "support/timers/with_timeout.h"

#include <utility>

namespace gs {

namespace {

QString textOrNull(const std::optional<QString>& text) {
  return text.value_or(QStringLiteral("null"));
}

QString flagOrNull(const std::optional<bool>& flag) {
  if (!flag) return QStringLiteral("null");
  return *flag ? QStringLiteral("true") : QStringLiteral("false");
}

// Reports failure alone: a successful connect leaves the completion open, because a start counts
// as done once the queue is being consumed. The caller drops this task, so an exception not passed
// to the completion would go unseen.
QCoro::Task<> connectAndComplete(std::shared_ptr<AmqpService> amqp, Completion done) {
  try {
    auto connecting = amqp->connect();
    co_await std::move(connecting);
  } catch (...) {
    done.fail(std::current_exception());
  }
}

}  // namespace

// Terminal "T1" with component key "gs" listens to the queue "T1-gs".
QString ServiceRabbit::queueName() {
  return locate<ServiceTerminals>()->terminalId() + '-' + locate<Config>()->componentKey();
}

AmqpSettings ServiceRabbit::settingsFor(const RabbitMQConfig& config) {
  bool parsed = false;
  // Text that is not a whole decimal number, such as an empty string or "56a", falls back to
  // kDefaultPort.
  const int port = config.port.toInt(&parsed, 10);
  return AmqpSettings{.host = config.host,
                      .port = parsed ? port : kDefaultPort,
                      .vhost = config.vhost,
                      .user = config.user,
                      .password = config.password,
                      .maxConnectionAttempts = 5,
                      .reconnectWait = milliseconds(1500),
                      .channelMax = 0,
                      .frameMax = 4096,
                      .heartbeatSeconds = 5,
                      .maxMissedHeartbeats = 3,
                      .connectionName = locate<Config>()->componentKey()};
}

QCoro::Task<> ServiceRabbit::startListen(RabbitMQConfig config) {
  auto self = shared_from_this();
  // Starts do not overlap: a second caller waits for the running one and shares its outcome, and
  // its own config is not used.
  if (pendingStart_) {
    logI(QStringLiteral("Rabbit startListen: ожидаем завершение предыдущего"));
    auto previous = pendingStart_->wait();
    co_await std::move(previous);
    co_return;
  }
  Completion start;
  pendingStart_ = start;
  std::exception_ptr failure;
  try {
    auto starting = startListenImpl(std::move(config));
    co_await std::move(starting);
  } catch (...) {
    failure = std::current_exception();
  }
  // Cleared before the completion is settled, since a waiter resumed by it may call startListen
  // again and would otherwise join a start that is already over.
  pendingStart_.reset();
  if (failure) {
    start.fail(failure);
    std::rethrow_exception(failure);
  }
  start.succeed();
}

QCoro::Task<> ServiceRabbit::startListenImpl(RabbitMQConfig config) {
  logI(QStringLiteral("Rabbit startListen запрошен host[%1] port[%2] vhost[%3] user[%4]")
           .arg(config.host, config.port, config.vhost, config.user));
  // With no other call in between, a counter at 4 goes to 5 here and to 6 in stopListen. The
  // ticket then holds 6, and the consumer gets 7.
  ++listenGeneration_;
  auto stopping = stopListen(true);
  co_await std::move(stopping);
  // Message times are compared within one start; the first context after a restart has no earlier
  // one to be measured against.
  prevCreatedAt_.reset();
  clockStep_.reset();

  auto amqp = locate<AmqpService>();
  amqp->create(settingsFor(config));
  // Set before connecting, so that a stop during the connect still closes the connection.
  amqpStarted_ = true;
  // Taken after the stop, which raises the counter itself. The steps that follow test this ticket
  // after their waits to learn whether they still belong to the current start.
  const StartTicket ticket{listenGeneration_, amqp->session()};

  Completion done;
  std::weak_ptr<ServiceRabbit> weak = weak_from_this();
  // The callbacks outlive this call, so they hold the service weakly. A disconnect or error also
  // fails the completion, which ends a waiting start at once instead of at the time limit.
  amqp->setCallbacks(
      [weak, done, ticket] {
        if (auto self = weak.lock()) {
          [[maybe_unused]] auto settling = self->completeAfterConnected(done, ticket);
        }
      },
      [weak, done] {
        if (auto self = weak.lock()) self->onDisconnected();
        done.fail(std::make_exception_ptr(AppError(QStringLiteral("Отключено от AMQP сервера."))));
      },
      [weak, done](const AmqpError& error) {
        if (auto self = weak.lock()) self->onError(error);
        done.fail(std::make_exception_ptr(error));
      });
  // Not awaited: the outcome comes through the completion, which the connect, the callbacks and
  // the queue setup can all settle.
  [[maybe_unused]] auto connecting = connectAndComplete(amqp, done);
  std::exception_ptr failure;
  try {
    // The limit covers the whole start, including the settling delay and the queue setup, not just
    // the connect.
    auto started = withTimeout(done.wait(), kStartLimit,
                               QStringLiteral("Rabbit startListen: таймаут подключения к AMQP"));
    co_await std::move(started);
  } catch (...) {
    failure = std::current_exception();
  }
  // The cleanup below has to wait for the close, and C++ allows no co_await inside a catch
  // handler, so the exception was stored and is rethrown at the end.
  if (!failure) co_return;
  // Callbacks that come late see that this start is over.
  done.fail(failure);
  auto abandoning = abandonStart(ticket.generation);
  co_await std::move(abandoning);
  std::rethrow_exception(failure);
}

QCoro::Task<> ServiceRabbit::abandonStart(int generation) {
  // A newer start or stop has closed this start's connection already.
  if (listenGeneration_ != generation) co_return;
  auto stopping = stopListen(true);
  co_await std::move(stopping);
}

QCoro::Task<> ServiceRabbit::completeAfterConnected(Completion done, StartTicket ticket) {
  auto self = shared_from_this();
  auto settling = delay(kSettleAfterConnect);
  co_await std::move(settling);
  // The start may have timed out or lost its connection during the delay; its queue must then not
  // be set up.
  if (done.isDone()) co_return;
  try {
    auto setup = onConnected(ticket);
    const bool consuming = co_await std::move(setup);
    if (consuming) {
      done.succeed();
      co_return;
    }
  } catch (const std::exception& error) {
    logE(QStringLiteral("Rabbit onConnected callback: ошибка"), error);
    done.fail(std::current_exception());
    co_return;
  }
  // Reached when onConnected found the start stale. Failing the completion frees the caller at
  // once instead of leaving it to the time limit.
  done.fail(std::make_exception_ptr(
      StateError(QStringLiteral("Rabbit startListen: запуск прерван остановкой"))));
}

QCoro::Task<bool> ServiceRabbit::onConnected(StartTicket ticket) {
  auto self = shared_from_this();
  if (!isCurrent(ticket)) co_return false;
  auto amqp = locate<AmqpService>();
  logI(QStringLiteral("Подключено к AMQP серверу. client: ") + amqp->clientHash() +
       QStringLiteral(", channel: ") + amqp->channelHash());
  locate<ServiceConnectionHealth>()->markRabbitConnected();
  // Set before the queue is ready, so the failure path below has to take it back.
  isConnected_ = true;
  const QString queue = queueName();
  bool consuming = false;
  try {
    auto setup = setUpQueue(ticket, queue);
    consuming = co_await std::move(setup);
  } catch (const std::exception& error) {
    // A stale start's error is not rethrown: a stop or newer start may have closed the session
    // under it. It falls through to the stale exit below, without asking for a reconnect.
    if (isCurrent(ticket)) {
      logE(QStringLiteral("Ошибка declare/consume очереди queue[") + queue + ']', error);
      isConnected_ = false;
      locate<ServiceConnectionHealth>()->markRabbitDisconnected();
      // Has no effect while a full reconnect is running, as that one retries the failed start
      // itself. The rethrow is what tells it about the failure.
      requestFullReconnect(QStringLiteral("rabbit_queue_setup_error"));
      throw;
    }
  }
  if (consuming) co_return true;
  // Stopped while setting up: whoever stopped it owns the link now.
  logI(QStringLiteral("Rabbit onConnected: запуск устарел, очередь не слушаем queue[") + queue +
       ']');
  locate<ServiceConnectionHealth>()->markRabbitDisconnected();
  co_return false;
}

QCoro::Task<bool> ServiceRabbit::setUpQueue(StartTicket ticket, QString queue) {
  auto amqp = locate<AmqpService>();
  // A passive declare checks that the queue exists and does not create it; with AMQP a missing
  // queue is an error, which ends this start.
  auto declaring = amqp->declareQueue(
      ticket.session, queue,
      {.passive = true, .durable = true, .exclusive = false, .autoDelete = true, .noWait = false});
  co_await std::move(declaring);
  // A stop or another start may have run during the wait, so the ticket is tested again before
  // going on.
  if (!isCurrent(ticket)) co_return false;
  logI(QStringLiteral("onQueue Channel ") + amqp->channelHash() + QStringLiteral(" name ") + queue);
  // The consumer is bound to a number the counter has not reached yet. With ticket 6 it gets 7, so
  // if it ends while the counter is still 6, its end callbacks stay silent and the start handles
  // the failure.
  const int generation = ticket.generation + 1;
  // With noAck the broker counts a message as delivered once it is sent, so one that is ignored or
  // fails to decode here does not come again.
  auto consuming =
      amqp->consume(ticket.session, queue, queue, {.noAck = true}, consumerFor(generation, queue));
  co_await std::move(consuming);
  if (!isCurrent(ticket)) co_return false;
  // From here on the end of this consumer counts as a loss and leads to a reconnect.
  listenGeneration_ = generation;
  logI(QStringLiteral("onConsumer Channel ") + amqp->channelHash() + QStringLiteral(" queue ") +
       queue);
  co_return true;
}

AmqpConsumer ServiceRabbit::consumerFor(int generation, const QString& queue) {
  std::weak_ptr<ServiceRabbit> weak = weak_from_this();
  return AmqpConsumer{
      .onMessage =
          [weak](const QByteArray& body) {
            if (auto service = weak.lock()) service->onMessage(body);
          },
      .onDone =
          [weak, generation, queue] {
            auto service = weak.lock();
            // stopListen raises the counter before it closes the connection, so an end caused by
            // our own stop fails this test and requests no reconnect.
            if (!service || service->listenGeneration_ != generation) return;
            logI(QStringLiteral("Rabbit consumer завершен queue[") + queue + ']');
            locate<ServiceConnectionHealth>()->markRabbitDisconnected();
            service->onConsumerLost(QStringLiteral("rabbit_consumer_done"));
          },
      .onError =
          [weak, generation, queue](const QString& error) {
            auto service = weak.lock();
            if (!service || service->listenGeneration_ != generation) return;
            logE(QStringLiteral("Ошибка потока Rabbit consumer queue[") + queue + ']', error);
            locate<ServiceConnectionHealth>()->markRabbitError(error);
            service->onConsumerLost(QStringLiteral("rabbit_consumer_error"));
          }};
}

// Records the state without asking for a reconnect; those requests come from a failed queue setup
// and from the consumer's end callbacks.
void ServiceRabbit::onDisconnected() {
  auto amqp = locate<AmqpService>();
  logI(QStringLiteral("Отключено от AMQP сервера. client: ") + amqp->clientHash() +
       QStringLiteral(", channel: ") + amqp->channelHash());
  locate<ServiceConnectionHealth>()->markRabbitDisconnected();
  isConnected_ = false;
}

void ServiceRabbit::onError(const AmqpError& error) {
  auto amqp = locate<AmqpService>();
  logE(QStringLiteral("Потеря соединения Rabbit: ") + error.message() +
       QStringLiteral(" client: ") + amqp->clientHash() + QStringLiteral(", channel: ") +
       amqp->channelHash());
  locate<ServiceConnectionHealth>()->markRabbitError(error.message());
  isConnected_ = false;
}

QCoro::Task<> ServiceRabbit::stopListen(bool suppressReconnect) {
  auto self = shared_from_this();
  logI(QStringLiteral("Rabbit stopListen запрошен isConnected[%1] suppressReconnect[%2]")
           .arg(flagOrNull(isConnected_), flagOrNull(suppressReconnect)));
  // Raised before any wait, so that a running start, the consumer's end callbacks and messages
  // still being decoded turn stale at once.
  ++listenGeneration_;
  // Cleared before the wait: a start during the close makes a connection of its own, which the
  // next stop must still see as started.
  if (std::exchange(amqpStarted_, false)) {
    // A failed close is logged and not passed on, because startListenImpl stops first and must
    // still be able to open its new connection.
    try {
      auto closing = locate<AmqpService>()->close();
      co_await std::move(closing);
    } catch (const std::exception& error) {
      logE(QStringLiteral("Rabbit stopListen: ошибка закрытия AMQP"), error);
    }
  }
  isConnected_ = false;
  // The flag has this one effect here: a stop that is part of a start, a cleanup or the disposal
  // does not report a disconnect.
  if (!suppressReconnect) locate<ServiceConnectionHealth>()->markRabbitDisconnected();
}

void ServiceRabbit::onDispose() {
  // Set first, so that callbacks arriving during the close can no longer request a reconnect.
  disposed_ = true;
  // Nobody waits for this task; the coroutine holds a shared pointer to the service until the
  // close has finished.
  [[maybe_unused]] auto stopping = stopListen(true);
}

void ServiceRabbit::requestFullReconnect(const QString& reason, bool suppressReconnect) {
  if (disposed_ || suppressReconnect || fullReconnectInProgress_) return;
  locate<ServiceReconnectManager>()->requestFullReconnect(reason);
}

// The consumer that ended was installed by the latest start, so a full reconnect still running
// (waiting for its subscription) already counts on it. Unlike a failure of the start itself,
// which that reconnect retries, this end must reach the manager even then; it runs once more.
void ServiceRabbit::onConsumerLost(const QString& reason) {
  isConnected_ = false;
  if (!disposed_) locate<ServiceReconnectManager>()->requestFullReconnect(reason);
}

void ServiceRabbit::ignore(const QString& reason) {
  locate<ServiceConnectionHealth>()->markRabbitIgnored(reason);
}

void ServiceRabbit::onMessage(const QByteArray& body) {
  // Marked before any check, so even a message that is ignored later shows that the link delivers.
  locate<ServiceConnectionHealth>()->markRabbitMessageReceived();
  // Tested before the body is handed to the worker, so an oversized message costs no decoding.
  if (body.size() > kMaxBodyBytes) {
    logE(QStringLiteral("Игнор rabbit-сообщения больше предела size[%1] limit[%2]")
             .arg(body.size())
             .arg(kMaxBodyBytes));
    ignore(QStringLiteral("превышен_размер_сообщения"));
    return;
  }
  std::weak_ptr<ServiceRabbit> weak = weak_from_this();
  // The worker gets the body and leaves the service alone until the hand-back. The generation is
  // the one at arrival: a message received at 7 is dropped if a stop has raised the counter to 8
  // by the time it is decoded.
  decoder_.post([weak, generation = listenGeneration_, body]() -> WorkerThreads::Apply {
    // Shared: the hand-back is a copyable function, and the message must not be copied.
    auto delivery = std::make_shared<RabbitDelivery>(RabbitDelivery::decode(body));
    return [weak, generation, delivery] {
      if (auto service = weak.lock()) service->applyIfCurrent(generation, std::move(*delivery));
    };
  });
}

void ServiceRabbit::applyIfCurrent(int generation, RabbitDelivery delivery) {
  if (generation != listenGeneration_) {
    logI(QStringLiteral("Игнор rabbit-сообщения остановленного потребителя"));
    return;
  }
  applyDelivery(std::move(delivery));
}

void ServiceRabbit::applyDelivery(RabbitDelivery delivery) {
  logD(QStringLiteral("Received ") + delivery.loggedBody);
  try {
    // A decoding error travels inside the delivery and is rethrown here, so it shares one handler
    // with routing errors. It also has to come before the message is dereferenced.
    if (delivery.failure) std::rethrow_exception(delivery.failure);
    route(std::move(*delivery.message));
  } catch (const std::exception& error) {
    logE(QStringLiteral("Failed decode payload [") + delivery.loggedBody + ']', error);
    locate<ServiceConnectionHealth>()->markRabbitDecodeError(errorText(error));
    reportException(error);
  }
}

void ServiceRabbit::route(RabbitMessage message) {
  QString terminalId;
  QString key;
  // Either kind of data carries the address under its own field names. With any other kind both
  // texts stay empty and fail the comparison below, unless the display's own values are empty too.
  if (const auto* task = std::get_if<CreateTaskData>(&message.data)) {
    terminalId = task->terminalId;
    key = task->componentKey;
  } else if (const auto* update = std::get_if<UpdateConfigData>(&message.data)) {
    terminalId = update->terminalId;
    key = update->key;
  }
  const QString ownTerminalId = locate<ServiceTerminals>()->terminalId();
  // Both parts must match; a message for the right terminal but another component is ignored.
  if (terminalId != ownTerminalId || key != locate<Config>()->componentKey()) {
    logT(QStringLiteral("Игнор сообщения: не совпали terminalId или componentKey "
                        "messageTerminalId[%1] expectedTerminalId[%2] messageComponentKey[%3] "
                        "expectedComponentKey[%4]")
             .arg(terminalId, ownTerminalId, key, locate<Config>()->componentKey()));
    ignore(QStringLiteral("несовпадение_terminal_или_component"));
    return;
  }
  if (message.isConfigUpdate()) {
    // std::get throws if the data is not of the kind the method implies; applyDelivery then
    // reports the message as a decode error.
    locate<ServiceTerminals>()->updateConfig(std::get<UpdateConfigData>(message.data).data);
    return;
  }
  if (message.isGsUpdateContext()) {
    applyContext(std::move(std::get<CreateTaskData>(message.data)));
    return;
  }
  const auto* task = std::get_if<CreateTaskData>(&message.data);
  // The task may be null here, when configuration data came with a method that is not a
  // configuration update; the message's own method is logged then.
  logT(QStringLiteral("Игнор rabbit-сообщения с неподдерживаемым методом method[") +
       (task ? task->method : message.method) + ']');
  ignore(QStringLiteral("неподдерживаемый_метод"));
}

void ServiceRabbit::applyContext(CreateTaskData task) {
  AppContext& context = task.payload;
  const auto& payload = locate<ServicePayloads>()->pluginConnectionData();
  const std::optional<QString> payloadTerminalId =
      payload ? std::optional(payload->payload.connection.terminalId) : std::nullopt;
  // route compared the display's own terminal; this compares the POS terminal inside the context
  // with the one in the start payload. With no payload, or no terminal id in the context, the
  // message is refused.
  if (!payloadTerminalId || context.terminalId() != payloadTerminalId) {
    logI(
        QStringLiteral("Игнор сообщения от другого терминала. messageTerminalId[%1] "
                       "contextTerminalId[%2] payloadTerminalId[%3]")
            .arg(task.terminalId, textOrNull(context.terminalId()), textOrNull(payloadTerminalId)));
    ignore(QStringLiteral("несовпадение_payload_terminal"));
    return;
  }
  const std::optional<QDateTime>& created = task.createdAt;
  if (!passesOrdering(created)) return;
  if (!created) {
    logI(QStringLiteral("Применяем контекст без createdAt prevCreatedAt[%1] contextTerminalId[%2]")
             .arg(isoTextOrNull(prevCreatedAt_), textOrNull(context.terminalId())));
  }
  // Taken over as it is: a context without a time clears the base, so the next one is not
  // compared, and a slightly late one moves the base back.
  prevCreatedAt_ = created;
  // This refers into the context, so the log line has to come before the context is moved away.
  const auto& order = context.order();
  logI(QStringLiteral("Применяем app context createdAt[%1] currentIikoScreen[%2] orderOpened[%3] "
                      "orderId[%4] orderNumber[%5]")
           .arg(isoTextOrNull(created), textOrNull(context.currentIikoScreen()),
                flagOrNull(context.orderOpened()), order ? order->id() : QStringLiteral("null"),
                order ? textOrNull(order->number()) : QStringLiteral("null")));
  locate<ServiceAppContext>()->setContext(std::move(context));
  locate<ServiceConnectionHealth>()->markContextUpdated(created);
}

bool ServiceRabbit::passesOrdering(const std::optional<QDateTime>& created) {
  const QDateTime now = clock().now();
  const QDateTime horizon = now.addMSecs(kFutureToleranceMs);
  // A base beyond the horizon, for instance after this display's clock was set back, would make
  // current messages look old, so it is forgotten.
  if (prevCreatedAt_ && *prevCreatedAt_ > horizon) {
    logE(QStringLiteral("Сброс некорректного prevCreatedAt из будущего prevCreatedAt[%1] now[%2]")
             .arg(isoText(*prevCreatedAt_), isoText(now)));
    prevCreatedAt_.reset();
  }
  // Refused before it can become the base, from which it would make the correct messages after it
  // look late.
  if (created && *created > horizon) {
    logE(QStringLiteral("Игнор сообщения с подозрительным createdAt из будущего newCreatedAt[%1] "
                        "now[%2]")
             .arg(isoText(*created), isoText(now)));
    ignore(QStringLiteral("createdAt_из_будущего"));
    return false;
  }
  // Equal times pass, so two contexts created in the same millisecond are both applied.
  if (created && prevCreatedAt_ && *created < *prevCreatedAt_) {
    // A base of 10:00:05 and a message of 10:00:03 give 2000, which is then held against the
    // tolerance.
    const qint64 deltaMs = created->msecsTo(*prevCreatedAt_);
    const QString times = QStringLiteral("prevCreatedAt[%1] newCreatedAt[%2] deltaMs[%3]")
                              .arg(isoText(*prevCreatedAt_), isoText(*created))
                              .arg(deltaMs);
    if (deltaMs > kDisorderToleranceMs) {
      // Uses the steady clock, which changes to the system time do not move. Once the step is
      // confirmed, returning true lets applyContext take the earlier time as its new base.
      if (clockStep_.confirmsStep(*created, clock().steady())) {
        logI(QStringLiteral("Часы POS переведены назад, принимаем новую базу ") + times);
        return true;
      }
      logI(QStringLiteral("Игнор старого сообщения. ") + times);
      ignore(QStringLiteral("старое_сообщение"));
      return false;
    }
    logI(QStringLiteral("Принимаем слегка несортированное сообщение ") + times);
  }
  // Reached by messages in order, slightly late or without a time; clockStep_ then starts afresh.
  clockStep_.reset();
  return true;
}

}  // namespace gs
