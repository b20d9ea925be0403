/*
 * Drives the terminal pairing dialogs and the settings PIN dialog with typed text, key presses and
 * taps, against a fake backend. A code entered in the connect dialog fetches a payload, a
 * confirmation alert opens above it, and a yes sends the connect request; unpairing runs from the
 * status dialog through a question back to the connect dialog. Results are read from the
 * navigator's route names and from the services in the registry. Two kinds of waiting are
 * involved: `time->advance` moves the test clock for button presses and fades, while
 * `test::runUntil` runs the loop until a backend answer has taken effect.
 */
#include "app/services/service_app_context.h"
#include "app/services/service_auth.h"
#include "app/services/service_payloads.h"
#include "app/services/service_terminals.h"
#include "home_test_support.h"
#include "input.h"
#include "support/app/uncaught_errors.h"
#include "support/registry/registry.h"
#include "support/tools/tools_navigator.h"
#include "test_env.h"
#include "views/home/screen_home.h"
#include "views/service/dialog_connect.h"
#include "views/service/dialog_settings_pin.h"
#include "views/service/dialog_status.h"
#include "views/service/widget_alert.h"
#include "views/service/widget_general_dialog.h"
#include "views/widgets/designed/haptic_widget.h"
#include "views/widgets/designed/widget_app_button.h"
#include "views/widgets/designed/widget_app_field.h"
#include "views/widgets/designed/widget_app_icon.h"

#include <QLineEdit>

namespace gs {
namespace {

using namespace std::chrono_literals;
using test::FakeBackend;
using test::FakeResponse;

// The one code the fixture registers a payload for, so any other, such as "0000", is answered as
// unknown.
const QString kCode = QStringLiteral("7341");
const QString kConnectPath = QStringLiteral("/api/v1/terminals/*/components/guest-screen-app/connect");

// The connect, PIN and status dialogs against the backend on loopback.
class ServiceArea : public test::HostedHomeTest {
 protected:
  // The base runs first because the backend and the registry are used right after it. The token
  // and the payload are in place before a dialog can send its first request.
  void SetUp() override {
    HostedHomeTest::SetUp();
    locate<ServiceAuth>()->setAuthData(AuthData::fromJson(backend.issueToken()));
    backend.addPayload(kCode, FakeBackend::sampleRootPayload());
  }

  // The task is detached because it lasts as long as the dialog is open, and waiting for it here
  // would block the test. The dialog must already be the top page when the call returns.
  DialogConnect* openConnect(bool cancelable = true) {
    runDetached(DialogConnect::show(cancelable));
    return top<DialogConnect>();
  }
  static void type(DialogConnect* dialog, const QString& code) {
    test::typeText(dialog->field()->input(), code);
  }
  // A tap on a designed button runs its action once the press has played.
  void press(GuardedButton* button) {
    test::tap(button);
    time->advance(HapticWidget::kPressDuration);
  }
  void acceptCode(DialogConnect* dialog) { press(dialog->acceptButton()); }
  int payloadRequests() const { return backend.payloads.count("GET", FakeBackend::kPayloadPath); }
  // Waits for the confirmation alert the dialog opens with the payload.
  // Another window may have opened above it meanwhile.
  WidgetAlert* confirmation() {
    // The result of the wait is not checked: if no alert comes in time, the search below finds
    // none and the caller gets null.
    test::runUntil([] { return routes().contains("alert"); });
    // Searches the whole window instead of asking for the top page, which would miss an alert that
    // lies under a second connect dialog.
    for (QWidget* widget : window.findChildren<QWidget*>()) {
      if (auto* alert = dynamic_cast<WidgetAlert*>(widget)) return alert;
    }
    return nullptr;
  }
  static QString messageOf(WidgetAlert* alert) {
    return alert->findChild<QLabel*>(QStringLiteral("message"))->text();
  }
};

TEST_F(ServiceArea, AnUnknownCodeIsSaidUnderTheFieldWithoutAPopupAndTypingClearsIt) {
  DialogConnect* dialog = openConnect();
  EXPECT_FALSE(dialog->acceptButton()->isEnabled());
  type(dialog, QStringLiteral("0000"));
  acceptCode(dialog);
  // The answer comes through the event loop, so the end of loading is waited for; advancing the
  // test clock would not bring it.
  ASSERT_TRUE(test::runUntil([&] { return !dialog->isLoading(); }));
  EXPECT_TRUE(dialog->isCodeError());
  EXPECT_TRUE(dialog->codeError()->isVisible());
  EXPECT_EQ(dialog->codeError()->text(), "Неверный код");
  // Only the connect route is left, so the error was not shown as an alert on top.
  EXPECT_EQ(routes(), QStringList{"connect"});
  // The flag is shared by all connect dialogs. If a refused code left it set, no later attempt
  // could start.
  EXPECT_FALSE(DialogConnect::connectInProgress());
  EXPECT_EQ(dialog->field()->input()->text(), "0000");

  // One more character is enough to clear the error; the code need not be sent again.
  type(dialog, QStringLiteral("1"));
  EXPECT_FALSE(dialog->isCodeError());
  EXPECT_FALSE(dialog->codeError()->isVisible());
}

TEST_F(ServiceArea, TheConfirmationNamesTheRestaurantAndCancellingItKeepsTheCode) {
  DialogConnect* dialog = openConnect();
  type(dialog, kCode);
  // Return submits like the button does, but without a press animation to wait for.
  test::pressKey(dialog->field()->input(), Qt::Key_Return);
  WidgetAlert* alert = confirmation();
  ASSERT_TRUE(alert);
  EXPECT_EQ(routes(), QStringList({"connect", "alert"}));
  EXPECT_EQ(alert->titleLabel()->text(), "ПОДКЛЮЧЕНИЕ");
  EXPECT_EQ(messageOf(alert), QStringLiteral("Вы хотите подключить терминал в\u00A0ресторане Ромашка?"));
  // Loading and the shared flag outlast the request: they hold until the question is answered, so
  // a second pairing cannot start behind the alert.
  EXPECT_TRUE(dialog->isLoading());
  EXPECT_TRUE(DialogConnect::connectInProgress());

  // The secondary button is the no. The dialog below then becomes usable again with its code still
  // typed in.
  press(alert->secondaryButton());
  ASSERT_TRUE(test::runUntil([&] { return !dialog->isLoading(); }));
  EXPECT_EQ(routes(), QStringList{"connect"});
  EXPECT_EQ(dialog->field()->input()->text(), kCode);
  EXPECT_FALSE(DialogConnect::connectInProgress());
  // A declined payload must not stay in the service, or the terminal would count as paired.
  EXPECT_FALSE(locate<ServicePayloads>()->pluginConnectionData());
}

TEST_F(ServiceArea, AcceptTappedTwiceAndASecondDialogStartOnlyOnePairing) {
  // The 300 ms delay keeps the first request unanswered while the second tap and the second dialog
  // try to start their own.
  backend.payloads.respond("GET", "/api/v1/payload/" + kCode,
                           FakeResponse{.body = FakeBackend::sampleRootPayload().dump().c_str(),
                                        .delay = 300ms});
  DialogConnect* lower = openConnect();
  type(lower, kCode);
  acceptCode(lower);
  acceptCode(lower);
  DialogConnect* upper = openConnect();
  type(upper, kCode);
  acceptCode(upper);
  // The in-progress flag is static, so the upper dialog is held back by the lower one's request
  // and does not even begin to load.
  EXPECT_FALSE(upper->isLoading());
  ASSERT_TRUE(confirmation());
  // Three accepts were tapped; without the guard the count would be 2 or 3.
  EXPECT_EQ(payloadRequests(), 1);
}

TEST_F(ServiceArea, ClosingTheDialogDuringThePayloadRequestLeavesNoFlagSet) {
  backend.payloads.respond("GET", "/api/v1/payload/" + kCode,
                           FakeResponse{.body = FakeBackend::sampleRootPayload().dump().c_str(),
                                        .delay = 300ms});
  // A QPointer turns null when the dialog is deleted, which lets the test check the deletion
  // without touching a dangling pointer.
  QPointer<DialogConnect> dialog = openConnect();
  type(dialog, kCode);
  acceptCode(dialog);
  ASSERT_TRUE(DialogConnect::connectInProgress());
  test::pressKey(dialog->field()->input(), Qt::Key_Escape);
  // The route goes at once, while the widget itself lives on until its fade has ended.
  EXPECT_TRUE(routes().isEmpty());
  time->advance(1s);  // the closing window fades out and goes
  // Qt holds deferred deletions back until control returns to the event loop, which does not
  // happen inside a test body, so they are delivered by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // The request is still unanswered here, so the flag has to be released by the dialog's closing
  // and not by the answer.
  EXPECT_FALSE(DialogConnect::connectInProgress());
  EXPECT_FALSE(dialog);
  // The condition never holds, so the loop runs the full 500 ms, past the 300 ms delay of the
  // answer.
  test::runUntil([] { return false; }, 500ms);  // the late answer changes nothing
  EXPECT_TRUE(routes().isEmpty()) << logs->messages.filter("WidgetAlert").join('\n').toStdString();

  // A new pairing proves the flag is free: were it still set, accept would do nothing and
  // `confirmation()` would return null.
  DialogConnect* next = openConnect();
  type(next, kCode);
  acceptCode(next);
  EXPECT_TRUE(confirmation());
}

TEST_F(ServiceArea, AFailedConnectAfterConfirmingSaysTryLaterAndKeepsThePayload) {
  // Only the PUT fails. The payload request still succeeds, so the failure falls after the user's
  // yes.
  backend.terminals.respond("PUT", kConnectPath, FakeResponse::json({{"detail", "down"}}, 503));
  DialogConnect* dialog = openConnect(false);
  type(dialog, kCode);
  acceptCode(dialog);
  press(confirmation()->primaryButton());
  // The message is compared as well as the type, because the confirmation is a `WidgetAlert` too
  // and would end the wait too early.
  ASSERT_TRUE(test::runUntil([&] {
    auto* alert = top<WidgetAlert>();
    return alert && messageOf(alert) == "Попробуйте позже";
  }));
  EXPECT_EQ(top<WidgetAlert>()->titleLabel()->text(), "ПОДКЛЮЧЕНИЕ");
  EXPECT_EQ(logs->messages.filter("Failed manual connect").size(), 1);
  // The payload outlives the failed connect, and the connect dialog is gone, so the code need not
  // be typed again.
  EXPECT_TRUE(locate<ServicePayloads>()->pluginConnectionData());
  EXPECT_FALSE(routes().contains("connect"));
  EXPECT_FALSE(DialogConnect::connectInProgress());
}

TEST_F(ServiceArea, TheStatusNamesTerminalAndRestaurantAndTrimsWhatIsMissing) {
  // U+2028 breaks the line inside the message. With no payload the names drop out along with the
  // space before them: "ресторане Ромашка" becomes "ресторане", with nothing trailing.
  const struct {
    bool paired;
    QString message;
  } cases[] = {{true, QStringLiteral("Терминал №Касса 1\u2028в ресторане Ромашка")},
               {false, QStringLiteral("Терминал №\u2028в ресторане")}};
  for (const auto& c : cases) {
    locate<ServicePayloads>()->setData(
        c.paired ? std::optional(RootPayload::fromJson(FakeBackend::sampleRootPayload()))
                 : std::nullopt);
    // Built directly and not through `show()`, so no route is involved and the loop deletes the
    // alert itself before the next case.
    WidgetAlert* status = DialogStatus::create(locate<ServicePayloads>()->pluginConnectionData());
    EXPECT_EQ(messageOf(status), c.message);
    EXPECT_EQ(status->titleLabel()->text(), QStringLiteral("ВЫ ПОДКЛЮЧЕНЫ\nК\u00A0ТЕРМИНАЛУ"));
    EXPECT_EQ(status->primaryButton()->face()->text(), "ОТВЯЗАТЬ ТЕРМИНАЛ");
    delete status;
  }
}

TEST_F(ServiceArea, UnpairingForgetsPayloadLinkAndOrderAndWaitsInTheConnectDialog) {
  pair();
  setContext(test::openOrder({{"number", "42"}}));
  runDetached(DialogStatus::show());
  ASSERT_EQ(routes(), QStringList{"status"});
  // The unpair button opens a question on top of the status, so the top alert is looked up anew
  // afterwards.
  press(top<WidgetAlert>()->primaryButton());
  WidgetAlert* question = top<WidgetAlert>();
  ASSERT_TRUE(question);
  EXPECT_EQ(messageOf(question), "Вы хотите отключить терминал в ресторане Ромашка");

  press(question->primaryButton());
  // Three services each hold a part of the pairing: the payload, the terminal link and the order
  // context. One left behind would show the old restaurant's data.
  EXPECT_FALSE(locate<ServicePayloads>()->pluginConnectionData());
  EXPECT_FALSE(locate<ServiceTerminals>()->connectData());
  EXPECT_FALSE(locate<ServiceAppContext>()->payload());
  ASSERT_EQ(routes(), QStringList{"connect"});
  // Unlike the dialog opened from the settings button, this one cannot be dismissed: an unpaired
  // terminal waits for a code. The flag is read from the page around the dialog.
  EXPECT_FALSE(dynamic_cast<WidgetGeneralDialog*>(locate<ToolsNavigator>()->topPage())->isCancelable());
}

TEST_F(ServiceArea, CancellingTheUnpairingKeepsThePairing) {
  pair();
  runDetached(DialogStatus::show());
  press(top<WidgetAlert>()->primaryButton());
  press(top<WidgetAlert>()->secondaryButton());
  EXPECT_TRUE(locate<ServicePayloads>()->pluginConnectionData());
  // The no closes the status as well as the question; it does not lead back to the status.
  EXPECT_TRUE(routes().isEmpty());
}

// The PIN dialog: digits only, four at most, the exact PIN goes on.
class SettingsPin : public ServiceArea {
 protected:
  void SetUp() override {
    ServiceArea::SetUp();
    // Has to follow the base's setup, which provides the backend, and precede `open()`, since the
    // typed PIN is compared with this one.
    backend.applySettings({{"default_settings_pin", "2580"}});
  }
  // The task goes into a probe instead of running detached, so a test can see whether the dialog
  // has finished and with what result.
  DialogSettingsPin* open() {
    probe = std::make_unique<test::TaskProbe<QVariant>>(DialogSettingsPin::show());
    return top<DialogSettingsPin>();
  }
  // Null until `open()` is called; the settings button test reaches the dialog through the screen
  // and leaves it null.
  std::unique_ptr<test::TaskProbe<QVariant>> probe;
};

TEST_F(SettingsPin, TheMaskKeepsUpToFourDigitsInOrder) {
  // Rejected characters do not use up a place: "1a2b3c4d5" still yields four digits. The
  // Arabic-Indic three in "٣7" is a digit in Unicode but is dropped as well, and a leading zero is
  // kept.
  const struct {
    const char* typed;
    const char* kept;
  } cases[] = {{"12345", "1234"}, {"1a2b3c4d5", "1234"}, {"ab", ""}, {"٣7", "7"}, {"0 9", "09"}};
  for (const auto& c : cases) {
    EXPECT_EQ(DialogSettingsPin::masked(QString::fromUtf8(c.typed)), QString::fromUtf8(c.kept))
        << c.typed;
  }
}

TEST_F(SettingsPin, TypingFillsTheCellsAndAShortOrWrongPinShowsTheError) {
  DialogSettingsPin* dialog = open();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(window.focusWidget(), dialog->input());
  test::typeText(dialog->input(), QStringLiteral("25"));
  EXPECT_EQ(dialog->dot(0)->text(), "•");
  EXPECT_EQ(dialog->dot(2)->text(), "");
  // With two digits typed, cells 0 and 1 are filled, cell 2 awaits the next digit and cell 3 stays
  // empty.
  EXPECT_EQ(dialog->cell(1), DialogSettingsPin::Cell::Filled);
  EXPECT_EQ(dialog->cell(2), DialogSettingsPin::Cell::Current);
  EXPECT_EQ(dialog->cell(3), DialogSettingsPin::Cell::Empty);

  // "258" is too short and "2581" has the full length but is wrong; both give the same error and
  // leave the task unfinished.
  test::typeText(dialog->input(), QStringLiteral("8"));
  press(dialog->acceptButton());
  EXPECT_EQ(dialog->errorLine()->text(), "Неверный код");
  EXPECT_FALSE(probe->done());
  test::typeText(dialog->input(), QStringLiteral("1"));
  EXPECT_EQ(dialog->errorLine()->text(), "");
  press(dialog->acceptButton());
  EXPECT_EQ(dialog->errorLine()->text(), "Неверный код");

  dialog->input()->clear();
  // The fifth digit is dropped by the mask, so "25809" is submitted as "2580".
  test::typeText(dialog->input(), QStringLiteral("25809"));
  EXPECT_EQ(dialog->input()->text(), "2580");
  test::pressKey(dialog->input(), Qt::Key_Return);
  ASSERT_TRUE(probe->done());
  // Success is reported as the text "true", not as a bool.
  EXPECT_EQ(probe->result(), QVariant(QStringLiteral("true")));
}

// The settings button of the order panel: the PIN first, then pairing or status.
TEST_F(SettingsPin, TheSettingsButtonGoesOnOnlyWithTheRightPin) {
  pair();
  ScreenHome screen(std::make_unique<HomeSlots>(), &window);
  screen.resize(window.size());
  screen.show();
  screen.onDoubleTap();
  auto* settings = screen.order()->findChild<WidgetAppIcon*>("orderSettingsButton");
  ASSERT_TRUE(settings && settings->isVisible());

  test::tap(settings);
  ASSERT_EQ(routes(), QStringList{"settings_pin"});
  // Dismissing the dialog finishes it without the "true" result, so the status must not open.
  test::click(top<DialogSettingsPin>()->window(), {5, 5});  // beside the panel: not a yes
  EXPECT_TRUE(routes().isEmpty());

  test::tap(settings);
  test::typeText(top<DialogSettingsPin>()->input(), QStringLiteral("2580"));
  test::pressKey(top<DialogSettingsPin>()->input(), Qt::Key_Return);
  EXPECT_EQ(routes(), QStringList{"status"});
}

// This fixture sets no PIN and does not pair, so the button skips the PIN dialog and leads to
// pairing instead of the status.
TEST_F(ServiceArea, WithoutAPinTheSettingsButtonOpensTheCancelableConnectDialog) {
  ScreenHome screen(std::make_unique<HomeSlots>(), &window);
  screen.resize(window.size());
  screen.show();
  screen.onDoubleTap();
  test::tap(screen.order()->findChild<WidgetAppIcon*>("orderSettingsButton"));
  ASSERT_EQ(routes(), QStringList{"connect"});
  EXPECT_TRUE(dynamic_cast<WidgetGeneralDialog*>(locate<ToolsNavigator>()->topPage())->isCancelable());
}

}  // namespace
}  // namespace gs
