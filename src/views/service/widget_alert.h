#pragma once

#include "support/events/tools_event_bus.h"
#include "support/timers/scheduler.h"
#include "views/service/route_names.h"

#include <QCoro/QCoroTask>
#include <QLabel>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace gs {

class GuardedButton;
class WidgetAppButton;

// The one message window: title, optional error label and message, one or two buttons and an
// optional countdown after which the primary button taps itself. A counting alert also closes
// by itself, without its button action, as soon as an order context is held.
class WidgetAlert : public QWidget {
 public:
  struct Options {
    std::optional<QString> message;
    bool isError = false;
    QString debugMessage;               // written to the log only
    std::optional<QString> buttonText;  // default: the "alertAccept" text
    std::function<void()> onButtonTap;  // called after the primary button closed the alert
    QVariant onButtonTapResult;         // what the primary button closes with
    std::optional<QString> secondaryButtonText;
    std::optional<milliseconds> autoTapButtonAfter;
  };

  static constexpr double kPadding = 30;
  static constexpr double kBadgeInset = 12;  // design units of width from the button's end

  WidgetAlert(const QString& title, Options options, QWidget* parent = nullptr);

  // A yes-or-no question: the primary button `accept` closes it with the accepted result,
  // "Отмена" with none.
  static WidgetAlert* question(const QString& title, const QString& message, const QString& accept);
  // The error popup with a repeat button that taps itself after 10 seconds.
  static WidgetAlert* errorRetry(const QString& technicalText, std::function<void()> retry);

  // Opens the alert as a modal route ("alert" unless named); resolves with the value it closes
  // with.
  QCoro::Task<QVariant> open(bool isCancelable = true, QString routeName = RouteNames::alert);
  // Opens it without waiting for its result.
  void showDetached(bool isCancelable = true, QString routeName = RouteNames::alert);

  // The primary button's work: stop the countdown, close with the button's result, then call
  // the button action.
  void tapPrimary();
  void tapSecondary();

  std::optional<int> countdownSeconds() const { return countdownSeconds_; }
  // "0:10" for ten seconds.
  static QString countdownText(int seconds);

  WidgetAppButton* primaryButton() const { return primary_; }
  GuardedButton* secondaryButton() const { return secondary_; }
  QLabel* titleLabel() const { return title_; }
  QLabel* badge() const { return badge_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void build();
  void rebuild();
  void logCreation(const QString& title) const;
  void startCountdown();
  void tick();
  void stopCountdown();
  void onContextChanged();
  void closeWith(const QVariant& result);
  bool isShown() const;

  QString titleText_;
  Options options_;
  QLabel* title_ = nullptr;
  QLabel* errorLabel_ = nullptr;
  QLabel* message_ = nullptr;
  WidgetAppButton* primary_ = nullptr;
  GuardedButton* secondary_ = nullptr;
  QLabel* badge_ = nullptr;
  std::optional<int> countdownSeconds_;
  std::unique_ptr<Timer> countdown_;
  bool opened_ = false;
  bool closed_ = false;
  ScopedSubscription designUpdates_;
  ScopedSubscription contextChanges_;
};

}  // namespace gs
