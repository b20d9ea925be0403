/*
 * Drives the pairing dialogs with synthetic key presses and taps while a real broker and a
 * loopback backend answer. The fixture makes a bare window the navigator's host, and the test
 * finds each dialog again as the content of the top page. The single scenario is one chain of
 * refused code, accepted code, status, order message, PIN and unpairing, where each step needs the
 * state the previous one left. The log and a restart are checked last, on what that chain
 * produced.
 */
#include "broker_fixture.h"
#include "input.h"
#include "support/storage/tools_storage.h"
#include "support/tools/tools_navigator.h"
#include "views/home/screen_home.h"
#include "views/service/dialog_connect.h"
#include "views/service/dialog_settings_pin.h"
#include "views/service/widget_alert.h"
#include "views/service/widget_general_dialog.h"
#include "views/widgets/designed/widget_app_button.h"
#include "views/widgets/designed/widget_app_field.h"
#include "views/widgets/designed/widget_app_icon.h"

#include <QLineEdit>

namespace gs {
namespace {

const QString kCode = QStringLiteral("451278");
const QString kPin = QStringLiteral("2580");

// Dialog content sits inside a WidgetGeneralDialog, so it is unwrapped here before its type can be
// tested. The result is null when the top page is of another type or there is none, since
// dynamic_cast passes null through.
QWidget* topContent() {
  auto* host = dynamic_cast<WidgetGeneralDialog*>(locate<ToolsNavigator>()->topPage());
  return host ? host->content() : nullptr;
}

// Casts once more after the wait, so a time-out gives null. Content of type W that is already on
// top satisfies the wait as well: a caller that expects a second dialog of the same class must
// compare the pointers.
template <class W>
W* waitForTop(std::chrono::milliseconds limit = 30s) {
  test::runUntil([] { return dynamic_cast<W*>(topContent()) != nullptr; }, limit);
  return dynamic_cast<W*>(topContent());
}

// The alert must not be null and must hold a label with the object name "message", as both are
// dereferenced unchecked.
QString messageOf(WidgetAlert* alert) {
  return alert->findChild<QLabel*>(QStringLiteral("message"))->text();
}

// Staff pair an unpaired display by code, check the pairing behind the PIN and undo it, all
// against the real broker and the backend on loopback.
class Pairing : public BrokerTest {
 protected:
  // The backend knows the PIN and the payload for kCode before a screen exists. Clearing
  // ServicePayloads makes the display start unpaired, which is what brings up the connect dialog.
  void SetUp() override {
    BrokerTest::SetUp();
    backend.applySettings({{"default_settings_pin", kPin.toStdString()}});
    backend.addPayload(kCode, test::FakeBackend::sampleRootPayload());
    locate<ServicePayloads>()->clear();
    window.resize(kScreen);
    window.show();
    locate<ToolsNavigator>()->setHost(&window);
  }
  // The pages leave the navigator while the window that hosts them still exists; the window is a
  // member and outlives this call.
  void TearDown() override {
    locate<ToolsNavigator>()->clearBackStack(&window);
    BrokerTest::TearDown();
  }
  // The screen is a child of the window, but the returned pointer owns it. It has to be destroyed
  // before the window, which would otherwise delete its child a second time.
  std::unique_ptr<ScreenHome> startScreen() {
    auto screen = std::make_unique<ScreenHome>(std::make_unique<HomeSlots>(), &window);
    screen->resize(kScreen);
    screen->show();
    return screen;
  }
  // The field may still hold a refused code, and typing would append to it, so it is cleared
  // first. Return submits the code.
  static void enterCode(DialogConnect* dialog, const QString& code) {
    QLineEdit* input = dialog->field()->input();
    input->clear();
    test::typeText(input, code);
    test::pressKey(input, Qt::Key_Return);
  }
  static void enterPin(const QString& pin) {
    QLineEdit* input = waitForTop<DialogSettingsPin>()->input();
    input->clear();
    test::typeText(input, pin);
    test::pressKey(input, Qt::Key_Return);
  }
  // The display's connections on the broker (their virtual host is the test's own).
  int displayConnections() const {
    // One line for each connection, matched by the name of the virtual host. A failed listing
    // gives -1, so it cannot pass for "no connections left" in a wait for 0.
    const auto listed = broker()->ctlOutput({"list_connections", "vhost"});
    return listed ? int(listed->split('\n', Qt::SkipEmptyParts).filter(broker()->vhost).size())
                  : -1;
  }
  int subscriptions() const {
    return backend.terminals.count("POST", "/api/v1/terminals/*/components/*/tasks");
  }

  QWidget window;
};

TEST_F(Pairing, StaffPairByCodeCheckThePairingBehindThePinAndUndoIt) {
  declareQueue();
  auto screen = startScreen();
  DialogConnect* dialog = waitForTop<DialogConnect>();
  ASSERT_TRUE(dialog);
  // With no pairing to fall back on, the code dialog must not be dismissible.
  ASSERT_FALSE(dynamic_cast<WidgetGeneralDialog*>(locate<ToolsNavigator>()->topPage())->isCancelable());

  // SetUp gave the backend a payload for kCode only, so this code is refused. The dialog stays on
  // top and takes the next code.
  enterCode(dialog, QStringLiteral("999999"));
  ASSERT_TRUE(test::runUntil([&] { return dialog->isCodeError(); }));
  EXPECT_EQ(dialog->codeError()->text(), "Неверный код");
  EXPECT_EQ(locate<ToolsNavigator>()->routeNames(), QStringList{"connect"});

  enterCode(dialog, kCode);
  WidgetAlert* confirmation = waitForTop<WidgetAlert>();
  ASSERT_TRUE(confirmation);
  EXPECT_EQ(messageOf(confirmation), QStringLiteral("Вы хотите подключить терминал в\u00A0ресторане Ромашка?"));
  test::pressKey(confirmation, Qt::Key_Return);

  // The whole route list is compared: the connect page and the confirmation must be gone, not just
  // covered by the status page.
  ASSERT_TRUE(test::runUntil(
      [] { return locate<ToolsNavigator>()->routeNames() == QStringList{"status"}; }, 90s));
  ASSERT_TRUE(test::runUntil([&] { return countLines("подписка подтверждена") == 1; }, 30s));
  EXPECT_TRUE(locate<ServiceRabbit>()->isConnected());
  EXPECT_EQ(messageOf(waitForTop<WidgetAlert>()),
            QStringLiteral("Терминал №Касса 1\u2028в ресторане Ромашка"));
  test::pressKey(topContent(), Qt::Key_Escape);

  // The order reaches the screen only if the subscription and the consumer set up by the pairing
  // both work.
  publish({{"terminalId", "pos-terminal-7"},
           {"orderOpened", true},
           {"order", {{"id", "order-7"}, {"number", "7"}, {"orderItems", FakeJson::array()}}}});
  ASSERT_TRUE(test::runUntil([&] { return test::visibleTexts(screen.get()).contains("ЗАКАЗ 7"); }));

  screen->onDoubleTap();
  test::tap(screen->order()->findChild<WidgetAppIcon*>("orderSettingsButton"));
  enterPin(QStringLiteral("1111"));
  // A wrong PIN leaves the dialog open with its error line, so the next enterPin call finds a PIN
  // dialog again and replaces the digits.
  EXPECT_EQ(waitForTop<DialogSettingsPin>()->errorLine()->text(), "Неверный код");
  enterPin(kPin);
  WidgetAlert* status = waitForTop<WidgetAlert>();
  ASSERT_EQ(locate<ToolsNavigator>()->routeNames(), QStringList{"status"});
  test::pressKey(status, Qt::Key_Return);  // "Отвязать терминал"
  WidgetAlert* question = waitForTop<WidgetAlert>();
  // The status alert would itself satisfy the wait above; only a different pointer proves that the
  // question was opened.
  ASSERT_NE(question, status);
  EXPECT_EQ(messageOf(question), "Вы хотите отключить терминал в ресторане Ромашка");
  test::pressKey(question, Qt::Key_Return);  // "Да, отключить"

  // Not awaited: the route must already have changed when the key press returns. The broker
  // connection closes later and is polled for below.
  ASSERT_EQ(locate<ToolsNavigator>()->routeNames(), QStringList{"connect"});
  EXPECT_FALSE(locate<ServicePayloads>()->pluginConnectionData());
  EXPECT_TRUE(locate<ToolsStorage>()->getString(ServicePayloads::keyPayload).isEmpty());
  EXPECT_TRUE(test::runUntil([&] { return displayConnections() == 0; }, 30s));
  ASSERT_TRUE(test::runUntil([&] { return !test::visibleTexts(screen.get()).contains("ЗАКАЗ 7"); }));
  // Five idle seconds against this baseline: a reconnect that outlived the unpairing would
  // subscribe again and raise the count.
  const int subscribed = subscriptions();
  test::runUntil([] { return false; }, 5s);
  EXPECT_EQ(subscriptions(), subscribed);
  EXPECT_EQ(countLines("старт полного реконнекта"), 0);

  // Nothing of the pairing put a credential in clear into the log.
  QStringList secrets{broker()->password, test::FakeBackend::kClientPassword};
  secrets << backend.accessTokens() << backend.refreshTokens();
  for (const QString& secret : secrets) {
    EXPECT_TRUE(logs->linesContaining(secret).isEmpty()) << secret.toStdString();
  }

  // A restart finds no payload and waits in the connect dialog again.
  locate<ToolsNavigator>()->clearBackStack(&window);
  screen.reset();
  // A new instance has nothing in memory from the pairing, so a payload found by init() would have
  // to come from storage.
  ServicePayloads restarted;
  restarted.init();
  EXPECT_FALSE(restarted.pluginConnectionData());
  screen = startScreen();
  EXPECT_TRUE(waitForTop<DialogConnect>());
}

}  // namespace
}  // namespace gs
