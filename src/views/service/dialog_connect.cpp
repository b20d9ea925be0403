/*
 * Draws the form for a pairing code and drives the pairing as a chain of coroutines. handleCode
 * claims the process-wide pairingOwner_, gets a token, asks for the payload, has staff confirm it
 * and then connects; a step that fails before confirmation ends in reset, which frees the claim.
 * The dialog can be closed or destroyed while a step is awaited, so the later steps are static and
 * look at it through a QPointer. What must outlast a rebuild, such as the typed code and the error
 * and loading flags, lives in members, and refresh copies it onto the widgets.
 */
#include "views/service/dialog_connect.h"

#include "app/api/payloads_rest_client.h"
#include "app/api/request.h"
#include "app/services/service_auth.h"
#include "app/services/service_payloads.h"
#include "app/services/service_terminals.h"
#include "core/services/event_design_update.h"
#include "core/services/style_switch.h"
#include "core/translate/app_translates.h"
#include "core/ui/display_scale.h"
#include "support/app/uncaught_errors.h"
#include "support/crash/crash_reporter.h"
#include "support/logger/log.h"
#include "support/registry/registry.h"
#include "support/tools/tools_navigator.h"
#include "views/service/dialog_result.h"
#include "views/service/dialog_status.h"
#include "views/service/dialog_style.h"
#include "views/service/route_names.h"
#include "views/service/widget_alert.h"
#include "views/service/widget_general_dialog.h"
#include "views/widgets/designed/kit_style.h"
#include "views/widgets/designed/widget_app_button.h"
#include "views/widgets/designed/widget_app_field.h"

#include <QVBoxLayout>

#include <cmath>

namespace gs {

namespace {

constexpr double kConnectMinWidth = 350;     // design units of font size
constexpr double kConnectPadding = 30;       // design units of font size
constexpr double kTitleHeight = 70;          // design units of height
constexpr double kMessageHeight = 40;        // design units of height
constexpr double kErrorGap = 9;              // design units of height
constexpr double kTitleGap = 10;             // design units of height
constexpr double kSectionGap = 20;           // design units of height
constexpr double kConnectButtonHeight = 50;  // design units of height
// Reaches the text margins without f() or h(), so it stays 20 pixels whatever the display scale.
constexpr int kFieldPadding = 20;

// Layouts take whole pixels while scaled sizes can be fractions: 49.6 becomes 50, where a plain
// int conversion would cut it to 49.
int rounded(double value) { return int(std::lround(value)); }

// A closing window may live on for its fade: closed is what counts.
bool isOpen(const QPointer<DialogConnect>& dialog) {
  // The null check comes first: a destroyed dialog has already turned the QPointer null.
  return dialog && WidgetGeneralDialog::isOpen(dialog);
}

QColor mutedTextColor() { return withAlpha(alertTitleColor(), 128); }

}  // namespace

DialogConnect::DialogConnect(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("DialogConnect"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  build();
  scaleListener_ = locate<ServiceDisplayScale>()->addListener([this] { rebuild(); });
  designUpdates_ = ScopedSubscription(locate<ToolsEventBus>()->subscribe<EventDesignUpdate>(
      [this](const EventDesignUpdate&) { rebuild(); }));
}

// A pairing coroutine can outlive its dialog. Say dialog A runs pairing 1 and is destroyed: the
// owner is cleared here, dialog B may claim 2, and when A's step resumes, reset(null, 1) finds 2
// and leaves it alone. After confirmation the claim stays, because handleCode is still connecting
// and frees it itself.
DialogConnect::~DialogConnect() {
  // The listener captures this, so it has to go before the dialog does. The check covers a dialog
  // destroyed after the service has left the registry.
  if (Registry::instance().isRegistered<ServiceDisplayScale>()) {
    locate<ServiceDisplayScale>()->removeListener(scaleListener_);
  }
  // Closed while pairing and before confirming: a later dialog may pair at once.
  if (isLoading_ && !isConnected_ && pairingOwner_ == pairing_) pairingOwner_.reset();
}

QCoro::Task<> DialogConnect::show(bool isCancelable) {
  // Checked before the widget is created, so a refused route leaves nothing to delete.
  if (!WidgetGeneralDialog::canOpen(RouteNames::connect)) co_return;
  auto* dialog = new DialogConnect;
  // Set before the wait, which lasts until the dialog closes, so that closeUnlessPairing can find
  // it meanwhile.
  shown_ = dialog;
  auto opening = WidgetGeneralDialog::open(dialog, RouteNames::connect, isCancelable);
  co_await std::move(opening);
}

bool DialogConnect::closeUnlessPairing() {
  // A confirmed pairing still counts as running while the terminal connects, even though its own
  // dialog has closed; the result is false then too.
  if (connectInProgress() || !isOpen(shown_)) return false;
  if (auto* host = WidgetGeneralDialog::of(shown_)) host->closeWith({});
  return true;
}

// Puts the whole form under body_, so rebuild can drop it with one delete.
void DialogConnect::build() {
  body_ = new QWidget(this);
  layout()->addWidget(body_);
  auto* column = new QVBoxLayout(body_);
  const int padding = rounded(f(kConnectPadding));
  column->setContentsMargins(padding, padding, padding, padding);
  column->setSpacing(0);
  body_->setMinimumWidth(rounded(f(kConnectMinWidth)));

  auto* title = alertTitleLabel(toUpperCaseIfDefault(AppTranslates::dialogConnectTitle),
                                QStringLiteral("title"));
  styleAlertTitle(title);
  title->setAlignment(Qt::AlignCenter);
  title->setMinimumHeight(rounded(h(kTitleHeight)));
  column->addWidget(title);
  // A title of two large lines outgrows its block: the message keeps clear of it.
  column->addSpacing(rounded(h(kTitleGap)));

  auto* message =
      wrappedLabel(toString(AppTranslates::dialogConnectMessage), QStringLiteral("message"));
  styleAlertMessage(message);
  message->setAlignment(Qt::AlignCenter);
  message->setMinimumHeight(rounded(h(kMessageHeight)));
  column->addWidget(message);
  column->addSpacing(rounded(h(kSectionGap)));

  const TextStyle textStyle = styleText("medium", "medium", "medium").withColor(alertTitleColor());
  field_ = new WidgetAppField({.hint = toString(AppTranslates::dialogConnectFieldHint),
                               .hintStyle = textStyle.withColor(mutedTextColor()),
                               .textStyle = textStyle,
                               .underlineColor = mutedTextColor(),
                               .underlinePadding = {},
                               .onChanged = [this](const QString&) { onCodeEdited(); }});
  field_->setObjectName(QStringLiteral("code"));
  QLineEdit* input = field_->input();
  input->setText(code_);
  input->setTextMargins(kFieldPadding, kFieldPadding, kFieldPadding, kFieldPadding);
  input->setInputMethodHints(Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText);
  // Enter takes the same path as a tap on the button. accept_ is created further down; the lambda
  // captures this and reads the pointer when the key is pressed, so it finds the current button.
  connect(input, &QLineEdit::returnPressed, this, [this] { runDetached(accept_->tap()); });
  // Needed again after a rebuild, because the previous input was deleted with the old body.
  setFocusProxy(input);
  column->addWidget(field_);

  codeError_ = new QLabel(toString(AppTranslates::dialogConnectErrorCode));
  codeError_->setObjectName(QStringLiteral("codeError"));
  codeError_->setAlignment(Qt::AlignHCenter);
  styleLabel(codeError_, styleText("small", "small", "small_2"), errorTextColor());
  // Hidden but kept in the layout: the panel does not jump when the error comes and goes.
  QSizePolicy keepSpace = codeError_->sizePolicy();
  keepSpace.setRetainSizeWhenHidden(true);
  codeError_->setSizePolicy(keepSpace);
  column->addSpacing(rounded(h(kErrorGap)));
  column->addWidget(codeError_);
  column->addSpacing(rounded(h(kSectionGap)));

  accept_ = new WidgetAppButton(toString(AppTranslates::dialogConnectButton),
                                h(kConnectButtonHeight), [this] { return accept(); });
  accept_->setObjectName(QStringLiteral("accept"));
  column->addWidget(accept_);
  // Comes last because it touches the field, the error label and the button; it also gives a
  // rebuilt form its error and loading state back.
  refresh();
}

void DialogConnect::rebuild() {
  // Read before the delete, which takes the focused input with it.
  const bool focused = field_->input()->hasFocus();
  delete body_;
  build();
  if (focused) field_->input()->setFocus();
}

// Call this after changing code_, isCodeError_ or isLoading_; the widgets do not follow those
// members by themselves.
void DialogConnect::refresh() {
  field_->setError(isCodeError_);
  field_->setEnabled(!isLoading_);
  codeError_->setVisible(isCodeError_);
  accept_->setEnabled(!code_.isEmpty() && !isLoading_);
  setAttribute(Qt::WA_TransparentForMouseEvents, isLoading_);
}

void DialogConnect::onCodeEdited() {
  code_ = field_->input()->text();
  isCodeError_ = false;
  refresh();
}

QCoro::Task<> DialogConnect::accept() {
  if (isLoading_ || connectInProgress() || code_.isEmpty()) co_return;
  // If the pairing fails while the dialog is open, reset gives the focus back.
  field_->input()->clearFocus();
  auto handling = handleCode(code_);
  co_await std::move(handling);
}

// Numbers grow across dialogs and are not reused, so an old coroutine cannot mistake a newer claim
// for its own.
int DialogConnect::beginPairing() {
  pairing_ = ++pairings_;
  pairingOwner_ = pairing_;
  isLoading_ = true;
  isConnected_ = false;
  refresh();
  return pairing_;
}

// The claim is released before the null check, so a pairing whose dialog is gone can still free
// its own number.
void DialogConnect::reset(const QPointer<DialogConnect>& self, int pairing) {
  if (self && self->isConnected_) return;
  if (pairingOwner_ == pairing) pairingOwner_.reset();
  if (!self) return;
  self->isLoading_ = false;
  // Must precede setFocus: it enables the field again, and Qt ignores setFocus on a disabled
  // widget.
  self->refresh();
  if (isOpen(self)) self->field_->input()->setFocus();  // a keyboard types the next try at once
}

QCoro::Task<> DialogConnect::handleCode(QString code) {
  // There is no co_await between this check and beginPairing, so a second call on the same thread
  // cannot slip in between them.
  if (isLoading_ || connectInProgress() || code.isEmpty()) co_return;
  // Taken before the first wait. After a co_await, this may be dangling, so the rest of the
  // function uses self and static functions.
  const QPointer<DialogConnect> self(this);
  const int pairing = beginPairing();
  auto tokening = ensureToken();
  const bool hasToken = co_await std::move(tokening);
  if (!hasToken || !isOpen(self)) co_return reset(self, pairing);
  auto requesting = requestPayload(self, code);
  const std::optional<RootPayload> payload = co_await std::move(requesting);
  if (!isOpen(self) || !payload) co_return reset(self, pairing);
  auto confirming = confirm(self, *payload);
  if (co_await std::move(confirming)) {
    auto connecting = connectPaired();
    co_await std::move(connecting);
    // The dialog closed in confirm, so the claim is compared through the local number and not
    // through the member pairing_.
    if (pairingOwner_ == pairing) pairingOwner_.reset();
    co_return;
  }
  reset(self, pairing);
}

// A token already held is enough to go on. A failure is logged and reported here, then turned into
// false, so handleCode can reset instead of handling an exception.
QCoro::Task<bool> DialogConnect::ensureToken() {
  auto auth = locate<ServiceAuth>();
  if (auth->isContainsToken()) co_return true;
  try {
    auto getting = auth->getNewToken(true);
    co_await std::move(getting);
    co_return true;
  } catch (const std::exception& error) {
    logE(QStringLiteral("Failed get new token"), error);
    reportException(error);
  }
  co_return false;
}

QCoro::Task<std::optional<RootPayload>> DialogConnect::requestPayload(QPointer<DialogConnect> self,
                                                                      QString code) {
  Request<RootPayload> request(locate<PayloadsRestClient>()->getPayload(code),
                               {.isAutoCatchTokenError = false, .isShowDefaultErrors = true});
  // An unknown code is said under the field, not in a popup.
  request.onErrorApi([self](const RequestException&) {
    // The button stays disabled for now: isLoading_ holds until handleCode gets an empty result
    // and calls reset.
    if (!self) return;
    self->isCodeError_ = true;
    self->refresh();
  });
  request.withProgressDialog();
  auto sending = request.send();
  const auto details = co_await std::move(sending);
  // A closed dialog, an error and an answer without data give the same empty result, so the caller
  // needs one check.
  if (!isOpen(self) || details.isError || !details.data) co_return std::nullopt;
  co_return *details.data;
}

QCoro::Task<bool> DialogConnect::confirm(QPointer<DialogConnect> self, RootPayload payload) {
  // trimmed() drops blanks that an empty restaurant name may leave at either end of the message.
  auto* alert =
      WidgetAlert::question(toString(AppTranslates::connectConfirmTitle),
                            withPlaceholders(toString(AppTranslates::connectConfirmMessage),
                                             {payload.payload.terminalInfo.restaurant.name})
                                .trimmed(),
                            toString(AppTranslates::connectConfirmAccept));
  auto asking = alert->open();
  const QVariant answer = co_await std::move(asking);
  // The dialog may have closed while the question was open; a yes is then dropped and nothing is
  // stored.
  if (!isOpen(self) || !isDialogAccepted(answer)) co_return false;
  locate<ServicePayloads>()->setData(std::move(payload));
  // Set before closing: the destructor reads it, and with false it would free the claim while the
  // connection is still being made.
  self->isConnected_ = true;
  if (auto* host = WidgetGeneralDialog::of(self)) host->closeWith({});
  co_return true;
}

QCoro::Task<> DialogConnect::connectPaired() {
  try {
    auto connecting = locate<ServiceTerminals>()->sendConnect({.withProgressDialog = true});
    co_await std::move(connecting);
  } catch (const std::exception& error) {
    // The payload stays stored: the next start or reconnect tries again with it.
    logE(QStringLiteral("Failed manual connect"), error);
    reportException(error);
    // Without a navigator there is nowhere to show the alert; the error has been logged and
    // reported by then.
    if (!hasNavigatorContext()) co_return;
    WidgetAlert::Options options;
    options.message = toString(AppTranslates::alertErrorConnectionMessage);
    (new WidgetAlert(toString(AppTranslates::connectConfirmTitle), std::move(options)))
        ->showDetached();
    co_return;
  }
  // Reached after a successful connect. Subscribing runs detached, so neither the status dialog
  // nor the release of the claim waits for it.
  runDetached(subscribePaired());
  if (hasNavigatorContext()) runDetached(DialogStatus::show());
}

QCoro::Task<> DialogConnect::subscribePaired() {
  // Runs detached with no caller to catch for it, so it handles its own failure; the pairing stays
  // valid.
  try {
    auto subscribing = locate<ServiceTerminals>()->sendSubscribe();
    co_await std::move(subscribing);
  } catch (const std::exception& error) {
    logE(QStringLiteral("Failed subscribe after manual connect"), error);
    reportException(error);
  }
}

}  // namespace gs
