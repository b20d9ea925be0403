#pragma once

#include "app/models/connect_response.h"
#include "app/models/task_records.h"
#include "support/registry/registry.h"
#include "support/timers/scheduler.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

namespace gs {

struct Connection;

struct ConnectOptions {
  bool isShowDefaultErrors = true;
  bool withProgressDialog = false;
};

struct SubscribeOptions {
  bool isShowDefaultErrors = true;
  // Re-arms the subscription timer after the call, whether it succeeded or failed.
  bool restartTimerOnSuccess = true;
  // Names the caller in logs and health counters.
  QString source = QStringLiteral("ручной");
};

// This display towards the terminals service: its identity (a random UUID made on first start
// and kept for ever), the connect handshake with the configuration it returns, and the
// subscription to the POS plug-in's updates with the timer that renews it.
class ServiceTerminals : public Disposable, public std::enable_shared_from_this<ServiceTerminals> {
 public:
  static inline const QString keyTerminalId = QStringLiteral("ServiceTerminals.keyTerminalId");
  static inline const QString kTimerSource = QStringLiteral("таймер");
  static inline const QString kTimerFailureSource = QStringLiteral("исключение_колбэка_таймера");
  static constexpr milliseconds kSubscriptionTick{60 * 1000};
  static constexpr milliseconds kRecoveryTick{5 * 60 * 1000};
  static constexpr milliseconds kPopupAfter{60 * 60 * 1000};
  static constexpr milliseconds kPollInterval{20 * 1000};
  static constexpr milliseconds kPollDeadline{60 * 1000};
  static constexpr qint64 kDefaultSessionMinutes = 180;

  // Restores the terminal id, or makes and stores a new one.
  void init();

  // Empty until init.
  const QString& terminalId() const { return terminalId_; }

  // The handshake: sends the attributes, keeps the response and starts the broker listener on
  // its settings. Fails with the request's error or the listener's start failure.
  QCoro::Task<ConnectResponse> sendConnect(ConnectOptions options = {});
  // What the display reports about itself.
  QCoro::Task<ConnectData> buildConnectData();
  const std::optional<ConnectResponse>& connectData() const { return connectData_; }
  void setData(std::optional<ConnectResponse> response);
  // Replaces the configuration data of the kept response; nothing without one.
  void updateConfig(const TerminalConfigData& data);
  // The configured PIN, else the default PIN of the settings.
  QString getSettingsPin() const;
  // Unpairing: forgets the response and stops the subscription timer and pending reconnects.
  void clear();
  void onDispose() override;

  // Posts the subscription task and polls it until the POS side confirms. None without a start
  // payload; fails with the task request's error or FailedSubscribeError.
  QCoro::Task<std::optional<TaskResponse>> sendSubscribe(SubscribeOptions options = {});
  void startSubscriptionTimer();
  const std::optional<QDateTime>& subscribedAt() const { return subscribedAt_; }
  void updateSubscribedAt();
  bool isSubscriptionTimerPending() const { return subscriptionTimer_ && subscriptionTimer_->isActive(); }
  // Runs a full reconnect at once, for the timer that found no connect data.
  QCoro::Task<> reconnectAll();

 private:
  QCoro::Task<QString> resolveAppVersionLabel();
  QCoro::Task<TaskResponse> createSubscribeTask(Connection connection, QString deviceName,
                                                bool isShowDefaultErrors);
  QCoro::Task<std::optional<TaskResponse>> pollSubscribeUntilSuccess(TaskResponse task);
  QCoro::Task<> onSubscriptionTimerFire();
  void fireTickDetached();
  void handleSubscriptionTimerError(const QString& error);
  void showSubscriptionErrorPopup(const QString& error);
  qint64 resolveSessionExpirationMinutes() const;
  void armTick(milliseconds delay);
  void stopSubscriptionTimer();

  QString terminalId_;
  std::optional<ConnectResponse> connectData_;
  std::unique_ptr<Timer> subscriptionTimer_;
  std::optional<QDateTime> subscribedAt_;
  std::optional<QDateTime> subscriptionErrorSince_;
  bool subscriptionPopupShown_ = false;
};

}  // namespace gs
