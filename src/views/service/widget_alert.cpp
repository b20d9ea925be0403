/*
 * Builds a message window from an Options value and carries it from opening to its result. The
 * constructor creates the widgets once in build() and styles them in rebuild(), which runs again
 * on each design update. open() starts the countdown and puts the widget inside a
 * WidgetGeneralDialog. Button taps, Return, the last tick and a newly held context all end in
 * closeWith(), whose closed_ flag makes later taps do nothing.
 */
#include "views/service/widget_alert.h"

#include "app/services/event_app_context_changed.h"
#include "app/services/service_app_context.h"
#include "core/services/event_design_update.h"
#include "core/services/style_switch.h"
#include "core/translate/app_translates.h"
#include "core/ui/display_scale.h"
#include "support/app/uncaught_errors.h"
#include "support/logger/log.h"
#include "support/registry/registry.h"
#include "views/service/dialog_result.h"
#include "views/service/dialog_style.h"
#include "views/service/route_names.h"
#include "views/service/widget_general_dialog.h"
#include "views/widgets/designed/kit_style.h"
#include "views/widgets/designed/widget_app_button.h"
#include "views/widgets/designed/widget_app_button_secondary.h"

#include <QKeyEvent>
#include <QVBoxLayout>

#include <cmath>

namespace gs {

namespace {

using namespace std::chrono_literals;

constexpr double kAlertTitlePadding = 32;
constexpr double kMessageWidth = 300;      // design units of font size
constexpr double kAlertButtonHeight = 50;  // design units of height
constexpr long kBadgeRadius = 20;

// Classic's `dark_1` is too light for its light panel; modern's is as dark as its panel, which
// is dark in both themes.
QColor errorLabelColor() {
  return isDark() ? styleColor("basic_3", "dark_1", "error")
                  : styleColor("basic_3", "dark_2", "general");
}

}  // namespace

WidgetAlert::WidgetAlert(const QString& title, Options options, QWidget* parent)
    : QWidget(parent), titleText_(title), options_(std::move(options)) {
  setObjectName(QStringLiteral("WidgetAlert"));
  setFocusPolicy(Qt::StrongFocus);
  logCreation(title);
  build();
  rebuild();
  // The event bus is optional: without it the alert still opens and counts down, but it neither
  // restyles itself nor reacts to a context. The subscriptions are members because their callbacks
  // use `this`.
  if (Registry::instance().isRegistered<ToolsEventBus>()) {
    auto bus = locate<ToolsEventBus>();
    designUpdates_ = ScopedSubscription(
        bus->subscribe<EventDesignUpdate>([this](const EventDesignUpdate&) { rebuild(); }));
    if (options_.autoTapButtonAfter) {
      contextChanges_ = ScopedSubscription(bus->subscribe<EventAppContextChanged>(
          [this](const EventAppContextChanged&) { onContextChanged(); }));
    }
  }
}

WidgetAlert* WidgetAlert::question(const QString& title, const QString& message,
                                   const QString& accept) {
  Options options;
  options.message = message;
  options.buttonText = accept;
  options.onButtonTapResult = kDialogAccepted;
  options.secondaryButtonText = toString(AppTranslates::buttonCancel);
  return new WidgetAlert(title, std::move(options));
}

// `retry` runs after the alert has closed, through a tap or the end of the countdown. It does not
// run when a held context closes the alert.
WidgetAlert* WidgetAlert::errorRetry(const QString& technicalText, std::function<void()> retry) {
  Options options;
  options.isError = true;
  options.debugMessage = technicalText;
  options.buttonText = toString(AppTranslates::alertRepeat);
  options.onButtonTap = std::move(retry);
  options.autoTapButtonAfter = 10s;
  return new WidgetAlert(toString(AppTranslates::errorUnknown), std::move(options));
}

void WidgetAlert::logCreation(const QString& title) const {
  logE(QStringLiteral("WidgetAlert: Создано окно ошибки. title[") +
       (title.isEmpty() ? QStringLiteral("null") : title) + QStringLiteral("] message[") +
       options_.message.value_or(QStringLiteral("null")) + QStringLiteral("] debugMessage[") +
       options_.debugMessage + ']');
}

void WidgetAlert::build() {
  auto* layout = new QVBoxLayout(this);
  const int padding = int(kPadding);
  layout->setContentsMargins(padding, padding, padding, padding);
  layout->setSpacing(0);

  title_ = alertTitleLabel(toUpperCaseIfDefault(titleText_), QStringLiteral("title"));
  title_->setContentsMargins(int(kAlertTitlePadding), 0, int(kAlertTitlePadding), 0);
  if (options_.isError) {
    errorLabel_ = new QLabel(toString(AppTranslates::alertError));
    errorLabel_->setObjectName(QStringLiteral("error"));
    errorLabel_->setAlignment(switchSelectsBasic() ? Qt::AlignLeft : Qt::AlignHCenter);
  }
  // The basic style names the error under the title.
  QWidget* first = switchSelectsBasic() ? static_cast<QWidget*>(title_) : errorLabel_;
  QWidget* second = switchSelectsBasic() ? errorLabel_ : static_cast<QWidget*>(title_);
  // errorLabel_ is null unless isError is set, so one of the two places may be empty. A plain
  // alert in the basic style has only `first`, in the other styles only `second`; the gap is added
  // only when both are there.
  if (first) layout->addWidget(first);
  if (errorLabel_) layout->addSpacing(int(std::lround(h(10))));
  if (second) layout->addWidget(second);

  if (options_.message) {
    message_ = wrappedLabel(*options_.message, QStringLiteral("message"));
    // rebuild() reads this width back through maximumWidth() to work out the label's height.
    message_->setFixedWidth(int(std::lround(f(kMessageWidth))));
    layout->addSpacing(10);
    layout->addWidget(message_, 0, Qt::AlignHCenter);
  }

  layout->addSpacing(30);
  const QString buttonText = options_.buttonText.value_or(toString(AppTranslates::alertAccept));
  primary_ = new WidgetAppButton(buttonText, h(kAlertButtonHeight), [this]() -> QCoro::Task<> {
    tapPrimary();
    co_return;
  });
  primary_->setObjectName(QStringLiteral("primary"));
  layout->addWidget(primary_);
  // startCountdown() tests the same option and then uses badge_ without a null check, so the badge
  // must be created under exactly this condition.
  if (options_.autoTapButtonAfter) {
    badge_ = new QLabel;
    badge_->setObjectName(QStringLiteral("countdown"));
    primary_->setTrailing(badge_, w(kBadgeInset));
  }

  if (options_.secondaryButtonText) {
    const auto close = [this]() -> QCoro::Task<> {
      tapSecondary();
      co_return;
    };
    const QColor outline = styleColor("basic_3", "basic_3", "basic_3");
    if (switchSelectsBasic()) {
      secondary_ = new WidgetAppButtonSecondary(*options_.secondaryButtonText, outline, outline,
                                                h(kAlertButtonHeight), close);
    } else {
      secondary_ = new WidgetAppButton(*options_.secondaryButtonText, h(kAlertButtonHeight), close);
    }
    secondary_->setObjectName(QStringLiteral("secondary"));
    layout->addSpacing(10);
    layout->addWidget(secondary_);
  }
}

void WidgetAlert::rebuild() {
  styleAlertTitle(title_);
  if (errorLabel_) {
    // Modern keeps the weight of the text style itself; the other styles use 600.
    const auto weight = isModern() ? std::optional<int>() : 600;
    styleLabel(errorLabel_, styleText("small_2", "small_2", "small_2"), errorLabelColor(), weight);
  }
  if (message_) {
    // The font has to be set first, because the height below is measured with it.
    styleAlertMessage(message_);
    // A layout asks a wrapped label for its height at the layout's width, not at the label's
    // own fixed one, and would cut the lines the narrower label needs.
    message_->setMinimumHeight(message_->heightForWidth(message_->maximumWidth()));
  }
  if (badge_) {
    const QColor color = WidgetAppButton::look(true).textColor;
    const QFont font = WidgetAppButton::textStyle().toFont();
    badge_->setFont(font);
    // The box height is the text height plus this padding twice and the two 1px borders. With a
    // text height of 20 and a padding of 4 it is 30, so the radius drops from 20 to 15; at a text
    // height of 40 it is 50 and the radius stays 20.
    const long vertical = std::lround(h(4));
    // A radius over half the height is not drawn at all, which leaves a square box.
    const long height = QFontMetrics(font).height() + 2 * vertical + 2;
    badge_->setStyleSheet(
        QStringLiteral("QLabel { color: %1; border: 1px solid %1; border-radius: %2px;"
                       " padding: %3px %4px; background: transparent; }")
            .arg(color.name(QColor::HexArgb))
            .arg(std::min(kBadgeRadius, height / 2))
            .arg(vertical)
            .arg(std::lround(w(8))));
  }
  primary_->face()->syncLook();
  if (secondary_) secondary_->face()->syncLook();
}

QCoro::Task<QVariant> WidgetAlert::open(bool isCancelable, QString routeName) {
  // Set before the countdown starts, since tick() cancels the timer when isShown() is false.
  opened_ = true;
  startCountdown();
  auto opening = WidgetGeneralDialog::open(this, std::move(routeName), isCancelable);
  co_return co_await std::move(opening);
}

// A keyboard's Return is the primary button; Escape is left to the host.
void WidgetAlert::keyPressEvent(QKeyEvent* event) {
  // Key_Enter is the one on the numeric keypad. The base class ignores other keys, which lets Qt
  // pass them on to the parent.
  if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
    return QWidget::keyPressEvent(event);
  event->accept();
  tapPrimary();
}

void WidgetAlert::showDetached(bool isCancelable, QString routeName) {
  // The task is handed over as a parameter, not a capture: the lambda object dies at the end of
  // this statement, while parameters live on in the coroutine's frame.
  runDetached([](QCoro::Task<QVariant> opening) -> QCoro::Task<> {
    co_await std::move(opening);
  }(open(isCancelable, std::move(routeName))));
}

bool WidgetAlert::isShown() const { return opened_ && !closed_; }

QString WidgetAlert::countdownText(int seconds) {
  // Minutes are not padded and do not roll over into hours: 5 gives "0:05", 75 gives "1:15" and
  // 3725 gives "62:05".
  return QString::number(seconds / 60) + ':' +
         QStringLiteral("%1").arg(seconds % 60, 2, 10, QChar('0'));
}

void WidgetAlert::startCountdown() {
  if (!options_.autoTapButtonAfter) return;
  // The cast drops fractions of a second, so 1500ms counts as 1.
  countdownSeconds_ =
      int(std::chrono::duration_cast<std::chrono::seconds>(*options_.autoTapButtonAfter).count());
  badge_->setText(countdownText(*countdownSeconds_));
  badge_->show();
  countdown_ = scheduler().periodic(1000ms, [this] { tick(); });
}

// Starting from 10, nine ticks bring the badge down to "0:01" and the tenth taps the button, so
// "0:00" is not shown.
void WidgetAlert::tick() {
  if (!isShown() || !countdownSeconds_) {
    countdown_->cancel();
  } else if (*countdownSeconds_ <= 1) {
    tapPrimary();
  } else {
    --*countdownSeconds_;
    badge_->setText(countdownText(*countdownSeconds_));
  }
}

void WidgetAlert::stopCountdown() {
  if (countdown_) countdown_->cancel();  // may run inside its own tick: cancel, not destroy
  countdownSeconds_.reset();
  if (badge_) badge_->hide();
}

void WidgetAlert::tapPrimary() {
  if (closed_) return;
  stopCountdown();
  // Copied before closing, because the action must not depend on the alert and its options_
  // outliving the close. No member is used after closeWith(), and the action is free to open
  // another window.
  const std::function<void()> action = options_.onButtonTap;
  closeWith(options_.onButtonTapResult);
  if (action) action();
}

void WidgetAlert::tapSecondary() {
  // Closes with an invalid QVariant and runs no action.
  if (closed_) return;
  stopCountdown();
  closeWith({});
}

void WidgetAlert::onContextChanged() {
  if (!isShown() || !Registry::instance().isRegistered<ServiceAppContext>()) return;
  // The event alone is not enough: a change that leaves no payload keeps the alert open and
  // counting.
  if (!locate<ServiceAppContext>()->payload()) return;
  stopCountdown();
  closeWith({});
}

void WidgetAlert::closeWith(const QVariant& result) {
  // Set before the host is told, so a tap arriving during the close is already ignored. An alert
  // that is not inside a dialog has no host and only gets the flag.
  closed_ = true;
  if (auto* host = WidgetGeneralDialog::of(this)) host->closeWith(result);
}

}  // namespace gs
