/*
 * Connects the display to the terminals service and keeps its subscription to the POS plug-in
 * alive. sendConnect posts the display's attributes, stores the response and then starts the
 * broker listener with the settings in it; sendSubscribe posts a task and polls it until it is
 * done or fails. A one-shot timer drives renewal: each tick checks the age of the last confirmed
 * subscription and either waits, subscribes again or hands over to the reconnect manager. Since
 * the timer never repeats by itself, a path that should go on must arm it again. init has to run
 * before the other calls, which send the terminal id.
 */
#include "app/services/service_terminals.h"

#include "app/api/request.h"
#include "app/api/terminals_rest_client.h"
#include "app/boot/app.h"
#include "app/configs/config.h"
#include "app/models/date_time_text.h"
#include "app/services/service_app_context.h"
#include "app/services/service_connection_health.h"
#include "app/services/service_device.h"
#include "app/services/service_payloads.h"
#include "app/services/service_rabbit.h"
#include "app/services/service_reconnect_manager.h"
#include "core/tools/secret_mask.h"
#include "support/app/uncaught_errors.h"
#include "support/logger/log.h"
#include "support/rest/error_alert_presenter.h"
#include "support/settings/settings.h"
#include "support/storage/tools_storage.h"
#include "support/timers/clock.h"
#include "support/wrappers/wrapper_package_info.h"

#include <QUuid>

namespace gs {

namespace {

// A connect response carries the broker password and the settings PIN, so both are masked before
// it is logged.
Json masked(Json json) {
  return SecretMask::maskKey(SecretMask::maskKey(std::move(json), "password"), "settings_pin");
}

QString subscribeLog(const QString& source) {
  return QStringLiteral("sendSubscribe[") + source + QStringLiteral("] ");
}

}  // namespace

void ServiceTerminals::init() {
  auto storage = locate<ToolsStorage>();
  QString id = storage->getString(keyTerminalId);
  if (id.isEmpty()) {
    // Stored at once, so later starts send the same id in the connect attributes and subscription
    // tasks.
    id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    storage->putString(keyTerminalId, id);
  }
  terminalId_ = id;
}

// ---- connect ----

QCoro::Task<QString> ServiceTerminals::resolveAppVersionLabel() {
  // The version is optional in the handshake: a failed read is logged and becomes an empty string,
  // which buildConnectData leaves out, so it cannot block a connect.
  try {
    auto info = locate<WrapperPackageInfo>();
    auto loading = info->init();
    co_await std::move(loading);
    const QString version = info->getVersion().trimmed();
    if (version.isEmpty()) co_return QString();
    co_return App::versionLabel(version, info->getBuildNumber());
  } catch (const std::exception& error) {
    logE(QStringLiteral("Connect: не удалось прочитать версию приложения"), error);
  }
  co_return QString();
}

QCoro::Task<ConnectData> ServiceTerminals::buildConnectData() {
  auto self = shared_from_this();
  auto naming = locate<ServiceDevice>()->getDeviceName();
  const QString deviceName = co_await std::move(naming);
  auto labelling = resolveAppVersionLabel();
  const QString version = co_await std::move(labelling);
  if (version.isEmpty()) {
    logI(QStringLiteral("Connect: версия приложения недоступна, атрибут App.*.Version пропущен"));
  }
  // Read after the last co_await, so the reference is not held while the coroutine is suspended
  // and the payload may be replaced.
  const auto& payload = locate<ServicePayloads>()->pluginConnectionData();
  // Without a start payload the restaurant and terminal values are empty strings, and the loop
  // below drops empty values. An unpaired display thus reports only its own name, version and id
  // besides the operating system.
  const QList<Attribute> candidates{
      {QStringLiteral("Device.name"), deviceName},
      {QStringLiteral("App.%1.Version").arg(locate<Config>()->componentKey()), version},
      {QStringLiteral("Device.DeviceGuid"), terminalId_},
      {QStringLiteral("Iiko.Restaurant.Address"),
       payload ? payload->payload.terminalInfo.restaurant.address : QString()},
      {QStringLiteral("Iiko.Restaurant.CompanyName"),
       payload ? payload->payload.terminalInfo.restaurant.companyName : QString()},
      {QStringLiteral("Iiko.Restaurant.Name"),
       payload ? payload->payload.terminalInfo.restaurant.name : QString()},
      {QStringLiteral("Iiko.Terminal.Name"),
       payload ? payload->payload.terminalInfo.terminal.name : QString()},
      {QStringLiteral("Iiko.Terminal.Group.Id"),
       payload ? payload->payload.terminalInfo.terminalGroup.id : QString()},
      {QStringLiteral("Iiko.Terminal.Group.Name"),
       payload ? payload->payload.terminalInfo.terminalGroup.name : QString()},
  };
  ConnectData data;
  data.attributes.append(Attribute(QStringLiteral("Device.os"), QStringLiteral("windows")));
  for (const Attribute& attribute : candidates) {
    if (!attribute.value.isEmpty()) data.attributes.append(attribute);
  }
  co_return data;
}

// Returns only after the listener's start has completed, so a caller that gets a response also has
// a running consumer. Errors of the request and of the listener both reach the caller as
// exceptions.
QCoro::Task<ConnectResponse> ServiceTerminals::sendConnect(ConnectOptions options) {
  auto self = shared_from_this();
  auto building = buildConnectData();
  const ConnectData body = co_await std::move(building);
  Request<ConnectResponse> request(
      locate<TerminalsRestClient>()->sendConnect(locate<Config>()->componentKey(), body,
                                                 terminalId_),
      RequestOptions{.isShowDefaultErrors = options.isShowDefaultErrors});
  if (options.withProgressDialog) request.withProgressDialog();
  auto sending = request.send();
  const auto details = co_await std::move(sending);
  if (details.isError) {
    // Prefers the original error so that callers see its type; the generic one covers a failed
    // result that carries none.
    if (auto error = details.error()) error->rethrow();
    throw ApiUnknownError(QStringLiteral("Failed terminals connect"));
  }
  const ConnectResponse response = *details.data;
  // Stored before the listener starts, so the response is kept even when startListen fails and
  // later ticks find connect data.
  setData(response);
  auto listening = locate<ServiceRabbit>()->startListen(response.rabbitMqConfig);
  co_await std::move(listening);
  co_return response;
}

void ServiceTerminals::setData(std::optional<ConnectResponse> response) {
  logI(QStringLiteral("Вызван ") +
       (response ? jsonText(masked(response->toJson())) : QStringLiteral("null")));
  connectData_ = std::move(response);
}

void ServiceTerminals::updateConfig(const TerminalConfigData& data) {
  logI(QStringLiteral("data [") + jsonText(SecretMask::maskKey(data.toJson(), "settings_pin")) +
       ']');
  if (connectData_) connectData_ = connectData_->copyWith(connectData_->config.copyWith(data));
}

// Each level can be absent: no response yet, a response without configuration data, or data
// without a PIN. The default applies in all three cases.
QString ServiceTerminals::getSettingsPin() const {
  if (connectData_ && connectData_->config.data && connectData_->config.data->settingsPin)
    return *connectData_->config.data->settingsPin;
  return Settings::instance().defaultSettingsPin();
}

// Stops what is waiting and forgets the error window, so a later pairing does not inherit the time
// already counted towards the popup. A reconnect run under way is not cancelled here; it checks
// the start payload between its steps.
void ServiceTerminals::clear() {
  setData(std::nullopt);
  stopSubscriptionTimer();
  subscriptionErrorSince_.reset();
  locate<ServiceReconnectManager>()->cancelPending();
  // The link ends with the pairing: no connection of an unpaired display stays on the broker.
  runDetached(locate<ServiceRabbit>()->stopListen(true));
}

void ServiceTerminals::onDispose() {
  stopSubscriptionTimer();
  subscriptionErrorSince_.reset();
  subscriptionPopupShown_ = false;
}

// ---- subscription ----

QCoro::Task<std::optional<TaskResponse>> ServiceTerminals::sendSubscribe(SubscribeOptions options) {
  auto self = shared_from_this();
  // Refers into the options held by the coroutine frame, so it stays valid over every co_await
  // below.
  const QString& source = options.source;
  auto naming = locate<ServiceDevice>()->getDeviceName();
  const QString deviceName = co_await std::move(naming);
  const auto& payload = locate<ServicePayloads>()->pluginConnectionData();
  // Ends with an empty result and leaves the timer unarmed, whatever restartTimerOnSuccess says:
  // without a payload there is no plug-in to address.
  if (!payload) {
    logE(subscribeLog(source) + QStringLiteral("пропущен: pluginConnectionData == null"));
    locate<ServiceConnectionHealth>()->markSubscribeError(
        QStringLiteral("pluginConnectionData == null"), source);
    co_return std::nullopt;
  }
  // Copied, because the stored payload can change or go away during the awaits that follow.
  const Connection connection = payload->payload.connection;
  logI(subscribeLog(source) + QStringLiteral("старт terminalIdПлагина[%1] terminalIdЛокальный[%2]")
                                  .arg(connection.terminalId, terminalId_));
  TaskResponse task;
  try {
    auto creating = createSubscribeTask(connection, deviceName, options.isShowDefaultErrors);
    task = co_await std::move(creating);
  } catch (const std::exception& error) {
    locate<ServiceConnectionHealth>()->markSubscribeError(errorText(error), source);
    // The option covers failures as well, so one failed call does not end the renewal. The timer
    // tick passes false and picks its own delay.
    if (options.restartTimerOnSuccess) startSubscriptionTimer();
    throw;
  }
  logI(subscribeLog(source) +
       QStringLiteral("задача создана taskId[%1] status[%2]").arg(task.id).arg(task.status));
  auto polling = pollSubscribeUntilSuccess(task);
  const std::optional<TaskResponse> result = co_await std::move(polling);
  // An empty result means either that the task was reported failed or that the deadline passed;
  // both are treated as unconfirmed.
  if (!result) {
    const QString problem = QStringLiteral("status=1 не получен taskId[") + task.id + ']';
    logE(subscribeLog(source) + problem);
    locate<ServiceConnectionHealth>()->markSubscribeError(problem, source);
    if (options.restartTimerOnSuccess) startSubscriptionTimer();
    // A type of its own lets the timer tick tell an unconfirmed subscription from a request that
    // failed.
    throw FailedSubscribeError();
  }
  // A confirmed subscription closes the error window, so the hour before the popup is counted
  // afresh from the next error.
  subscriptionErrorSince_.reset();
  locate<ServiceConnectionHealth>()->markSubscribeSuccess(source);
  // Set before the timer starts, as the tick measures the session age from this time.
  updateSubscribedAt();
  if (options.restartTimerOnSuccess) startSubscriptionTimer();
  logI(subscribeLog(source) + QStringLiteral("подписка подтверждена taskId[") + task.id + ']');
  co_return result;
}

// Two terminal ids are involved: the body names this display by its own id, while the task is
// addressed to the plug-in's component and terminal taken from the start payload.
QCoro::Task<TaskResponse> ServiceTerminals::createSubscribeTask(Connection connection,
                                                                QString deviceName,
                                                                bool isShowDefaultErrors) {
  TaskData body;
  body.payload.terminalId = terminalId_;
  body.payload.deviceName = deviceName;
  body.payload.componentKey = locate<Config>()->componentKey();
  Request<TaskResponse> request(locate<TerminalsRestClient>()->sendTask(
                                    connection.componentName, body, connection.terminalId, false),
                                RequestOptions{.isShowDefaultErrors = isShowDefaultErrors});
  auto sending = request.send();
  const auto details = co_await std::move(sending);
  if (!details.isError) co_return *details.data;
  if (auto error = details.error()) error->rethrow();
  throw ApiUnknownError(QStringLiteral("Failed terminals connect"));
}

QCoro::Task<std::optional<TaskResponse>> ServiceTerminals::pollSubscribeUntilSuccess(
    TaskResponse task) {
  // A task that is already done on creation needs no polling and no 20 s wait.
  if (task.status == TaskResponse::kStatusDone) co_return task;
  const QDateTime deadline = clock().now().addMSecs(kPollDeadline.count());
  // Waits before each request, so with quick answers the polls fall at about 20, 40 and 60 s. The
  // deadline is tested only before a wait, so the last poll can start after it.
  while (clock().now() < deadline) {
    auto waiting = delay(kPollInterval);
    co_await std::move(waiting);
    try {
      auto fetching = locate<TerminalsRestClient>()->getTask(task.id);
      const TaskResponse polled = co_await std::move(fetching);
      logI(QStringLiteral("sendSubscribe polling taskId[%1] status[%2]")
               .arg(polled.id)
               .arg(polled.status));
      if (polled.status == TaskResponse::kStatusDone) co_return polled;
      // Done and failed are the two final states; any other status leads to another round.
      if (polled.status == TaskResponse::kStatusFailed) co_return std::nullopt;
    } catch (const std::exception& error) {
      // A failed poll says nothing about the task itself, so it is only logged and the loop goes
      // on until the deadline.
      logE(QStringLiteral("sendSubscribe polling ошибка taskId[") + task.id + ']', error);
    }
  }
  co_return std::nullopt;
}

void ServiceTerminals::updateSubscribedAt() { subscribedAt_ = clock().now(); }

// The regular 60 s tick and the 5 min recovery tick share one timer member, so arming either
// replaces the other and at most one is pending.
void ServiceTerminals::armTick(milliseconds delay) {
  // A subscribe that ends after unpairing must not wake a reconnect that has nothing to follow.
  if (!locate<ServicePayloads>()->pluginConnectionData()) {
    logI(QStringLiteral("Таймер подписки не запущен: pluginConnectionData == null"));
    stopSubscriptionTimer();
    return;
  }
  subscriptionTimer_ = scheduler().singleShot(delay, [this] { fireTickDetached(); });
}

void ServiceTerminals::stopSubscriptionTimer() { subscriptionTimer_.reset(); }

void ServiceTerminals::startSubscriptionTimer() {
  stopSubscriptionTimer();
  logI(QStringLiteral("Запуск таймера подписки через [%1] сек последнееОбновление[%2]")
           .arg(kSubscriptionTick.count() / 1000)
           .arg(isoTextOrNull(subscribedAt_)));
  armTick(kSubscriptionTick);
}

// A tick runs on its own; it keeps this service alive until it ends.
void ServiceTerminals::fireTickDetached() {
  [[maybe_unused]] auto tick = onSubscriptionTimerFire();
}

// A missing, zero or negative setting falls back to 180 minutes; a zero would make nearly every
// tick renew the subscription.
qint64 ServiceTerminals::resolveSessionExpirationMinutes() const {
  const auto& context = locate<ServiceAppContext>()->payload();
  if (context && context->settings()) {
    const auto& minutes = context->settings()->sessionExpirationMinutes();
    if (minutes && *minutes > 0) return *minutes;
  }
  return kDefaultSessionMinutes;
}

// When a run is already under way, the manager only queues a repeat and this returns without
// waiting for it.
QCoro::Task<> ServiceTerminals::reconnectAll() {
  auto running = locate<ServiceReconnectManager>()->runFullReconnect(kTimerSource);
  co_await std::move(running);
}

QCoro::Task<> ServiceTerminals::onSubscriptionTimerFire() {
  auto self = shared_from_this();
  // No timer is armed on this branch: the subscribe step of the reconnect arms it, and the manager
  // schedules its own retry if an earlier step fails.
  if (!connectData_) {
    logI(QStringLiteral("_onSubscriptionTimerFire: connectData == null, полный reconnect"));
    auto reconnecting = reconnectAll();
    co_await std::move(reconnecting);
    co_return;
  }
  const qint64 minutes = resolveSessionExpirationMinutes();
  logI(QStringLiteral("_onSubscriptionTimerFire сессияМинут[%1] последнееОбновление[%2]")
           .arg(minutes)
           .arg(isoTextOrNull(subscribedAt_)));
  // With 180 minutes and a subscription confirmed at 12:00, ticks up to 15:00 find it current and
  // the next one renews it. A display that has never subscribed goes straight to the renewal.
  if (subscribedAt_ && *subscribedAt_ >= clock().now().addSecs(-minutes * 60)) {
    logI(QStringLiteral("_onSubscriptionTimerFire: подписка еще актуальна"));
    startSubscriptionTimer();
    co_return;
  }
  try {
    // The restart is switched off because the delay depends on the outcome: 60 s after a success
    // or an unconfirmed task, 5 min after an error.
    auto subscribing = sendSubscribe(
        {.isShowDefaultErrors = false, .restartTimerOnSuccess = false, .source = kTimerSource});
    co_await std::move(subscribing);
    // Also reached when sendSubscribe returned nothing for lack of a payload; armTick then refuses
    // to arm, so the ticks end with the pairing.
    startSubscriptionTimer();
  } catch (const FailedSubscribeError& error) {
    logE(QStringLiteral("_onSubscriptionTimerFire: подписка не подтверждена"), error.text());
    startSubscriptionTimer();
  } catch (const std::exception& error) {
    // sendSubscribe has already counted a failed task request under the timer source; this counts
    // it under a separate source for failures that reached the tick.
    locate<ServiceConnectionHealth>()->markSubscribeError(errorText(error), kTimerFailureSource);
    logE(QStringLiteral("_onSubscriptionTimerFire ошибка, включаем восстановление"), error);
    try {
      handleSubscriptionTimerError(errorText(error));
    } catch (const std::exception& failure) {
      // Without this fallback an exception from the recovery would leave no timer armed and
      // renewal would stop.
      startSubscriptionTimer();
      logE(QStringLiteral("_onSubscriptionTimerFire: восстановление не удалось"), failure);
    }
  }
}

void ServiceTerminals::handleSubscriptionTimerError(const QString& error) {
  const QDateTime now = clock().now();
  // Keeps the time of the first error in a row; later ones measure against it. If the first comes
  // at 10:00, the retries follow about every 5 min, and the first failure at or after 11:00 brings
  // up the popup.
  if (!subscriptionErrorSince_) subscriptionErrorSince_ = now;
  const qint64 elapsedMs = subscriptionErrorSince_->msecsTo(now);
  if (elapsedMs >= kPopupAfter.count()) {
    // The minutes in this text and in the recovery log below are written out, so they must be
    // changed together with kPopupAfter and kRecoveryTick.
    logE(QStringLiteral(
        "Ошибка _onSubscriptionTimerFire не устранена за [60] минут, показываем popup"));
    showSubscriptionErrorPopup(error);
    // Leaves the timer unarmed when the popup is up; its retry action runs the next tick.
    return;
  }
  stopSubscriptionTimer();
  logI(QStringLiteral("Восстановление _onSubscriptionTimerFire: повтор через [5] минут "
                      "elapsedМинут[%1] лимитМинут[60]")
           .arg(elapsedMs / 60000));
  armTick(kRecoveryTick);
}

void ServiceTerminals::showSubscriptionErrorPopup(const QString& error) {
  if (subscriptionPopupShown_) return;
  // Set before the call, so a close callback that clears it is not overwritten afterwards.
  subscriptionPopupShown_ = true;
  // The popup can outlive this service, so its callbacks hold a weak pointer and do nothing once
  // the service is gone.
  std::weak_ptr<ServiceTerminals> weak = weak_from_this();
  bool shown = false;
  auto& registry = Registry::instance();
  // The presenter may not be registered; that counts as not shown, just like an exception from it.
  if (registry.isRegistered<ErrorAlertPresenter>()) {
    try {
      shown = registry.get<ErrorAlertPresenter>()->showErrorRetry(
          error,
          [weak] {
            if (auto self = weak.lock()) self->fireTickDetached();
          },
          [weak] {
            if (auto self = weak.lock()) self->subscriptionPopupShown_ = false;
          });
    } catch (const std::exception& failure) {
      logE(QStringLiteral("Не удалось показать popup"), failure);
    }
  }
  if (shown) return;
  // Cleared so that a later failure can try the popup again. The error window stays open, so the
  // next error after the 5 min wait comes straight back here.
  subscriptionPopupShown_ = false;
  logE(QStringLiteral("Не удалось показать popup: отсутствует контекст"));
  stopSubscriptionTimer();
  armTick(kRecoveryTick);
}

}  // namespace gs
