/*
 * Exercises alerts, general dialogs, the presenter that opens them and the progress overlay, all
 * on virtual time. Windows opened here become routes of the shared navigator, whose host is the
 * fixture's window. A TaskProbe holds the task that opening returns, so a test can see when the
 * window closes and with what value. Countdowns, fades and delays move on when a test calls
 * advance(), which lets them be checked at exact instants. The progress tests go another way: they
 * place the widget built by the indicator in the window and inspect its overlay directly.
 */
#include "app/models/app_context.h"
#include "app/services/event_app_context_changed.h"
#include "app/services/service_app_context.h"
#include "core/services/style_switch.h"
#include "kit_fixture.h"
#include "recorders.h"
#include "support/events/tools_event_bus.h"
#include "support/registry/registry.h"
#include "support/tools/tools_navigator.h"
#include "support/tools/tools_progress_indicator.h"
#include "test_env.h"
#include "views/service/widget_alert.h"
#include "views/service/widget_alert_presenter.h"
#include "views/service/widget_general_dialog.h"
#include "views/service/widget_progress_dialog.h"
#include "views/widgets/designed/fade_route.h"
#include "views/widgets/designed/kit_style.h"
#include "views/widgets/designed/widget_app_button.h"
#include "views/widgets/designed/widget_app_icon.h"

#include <QFile>
#include <QLabel>
#include <QPointer>

namespace gs {
namespace {

using namespace std::chrono_literals;
using test::keyColor;
using test::sameColor;

// Adds recorded logs, the order context services and a navigator host to the kit fixture, so that
// windows can open without being given a parent.
class Alerts : public test::KitTest {
 protected:
  void SetUp() override {
    // Has to come first: it registers the navigator that the last line looks up, and the basic
    // design must be chosen before a test builds its widgets.
    KitTest::SetUp();
    logs = test::recordLogs();
    registerOrderContextServices();
    useDesign("basic");
    navigator()->setHost(&window);
  }
  static std::shared_ptr<ToolsNavigator> navigator() { return locate<ToolsNavigator>(); }
  // Gives null when the top page is of another type, so a test that depends on the dialog should
  // assert it before use.
  WidgetGeneralDialog* topDialog() {
    return dynamic_cast<WidgetGeneralDialog*>(navigator()->topPage());
  }
  // Taps the window at a point beside the panel.
  void tapOutside() { test::click(topDialog(), {5, 5}); }

  std::shared_ptr<test::RecordingLogOutput> logs;
};

TEST_F(Alerts, ErrorRetryCountsDownFromTenAndRetriesOnceAtTheEnd) {
  int retries = 0;
  WidgetAlert* alert = WidgetAlert::errorRetry("token: 503", [&] { ++retries; });
  test::TaskProbe<QVariant> shown(alert->open(false));
  EXPECT_EQ(navigator()->routeNames(), QStringList{"alert"});
  EXPECT_EQ(alert->titleLabel()->text(), "ЧТО-ТО ПОШЛО НЕ ТАК");
  EXPECT_EQ(alert->primaryButton()->face()->text(), "ПОВТОРИТЬ");

  // The first badge is read before time moves, and nine steps add nine more: ten texts from 0:10
  // to 0:01, with the clock now at 9 s.
  QStringList badges{alert->badge()->text()};
  for (int second = 1; second < 10; ++second) {
    time->advance(1s);
    badges << alert->badge()->text();
  }
  EXPECT_EQ(badges, QStringList({"0:10", "0:09", "0:08", "0:07", "0:06", "0:05", "0:04", "0:03",
                                 "0:02", "0:01"}));
  EXPECT_EQ(retries, 0);
  // The tenth second does both things at once: it runs the callback and closes the window, with an
  // invalid QVariant because no button gave a result.
  time->advance(1s);
  EXPECT_EQ(retries, 1);
  ASSERT_TRUE(shown.done());
  EXPECT_FALSE(shown.result().isValid());
  // Three more countdown lengths pass, to show that the timer does not start over after the window
  // has closed.
  time->advance(30s);
  EXPECT_EQ(retries, 1);
  EXPECT_FALSE(navigator()->canPop());
}

TEST_F(Alerts, ErrorRetryClosesWithoutRetryingOnceAnOrderContextIsHeld) {
  int retries = 0;
  WidgetAlert* alert = WidgetAlert::errorRetry("connect: refused", [&] { ++retries; });
  test::TaskProbe<QVariant> shown(alert->open(false));
  // Leaves seven seconds on the countdown, so the event arrives while it is still running.
  time->advance(3s);
  locate<ToolsEventBus>()->post(EventAppContextChanged{});  // no context yet: it stays
  EXPECT_FALSE(shown.done());

  QFile file(test::fixturePath("contexts/anonymous_order.json"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Storing the context is enough to close the alert: the test posts no event by hand here and
  // advances no time before checking.
  locate<ServiceAppContext>()->setContext(
      AppContext::fromJson(Json::parse(file.readAll().toStdString())));
  ASSERT_TRUE(shown.done());
  EXPECT_FALSE(shown.result().isValid());
  // The countdown is empty, not zero, after closing. The alert is read before time moves on, while
  // the closed page still exists.
  EXPECT_FALSE(alert->countdownSeconds());
  // Goes well past the seven seconds that were left, so a countdown still running would have
  // retried by now.
  time->advance(20s);
  EXPECT_EQ(retries, 0);
}

TEST_F(Alerts, DialogsFadeInWithinTheirOwnShorterTime) {
  test::TaskProbe<QVariant> shown(WidgetGeneralDialog::open(new QLabel("PIN"), "settings_pin"));
  // The dialog sits directly inside the route that fades it, so the route is its parent.
  auto* route = dynamic_cast<FadeRoute*>(topDialog()->parentWidget());
  ASSERT_TRUE(route);
  // Stops 50 ms short of the end, where the page must still be partly transparent, then takes the
  // last 50 ms to land exactly on full opacity.
  time->advance(FadeRoute::kDialogDuration - 50ms);
  EXPECT_LT(route->opacity(), 1);
  time->advance(50ms);
  EXPECT_DOUBLE_EQ(route->opacity(), 1);
  navigator()->clearBackStack(&window);
}

// Each case opens a new dialog, checks that a tap on the panel leaves it open, performs one action
// and compares the outcome. There is no close icon case for a dialog that can't be cancelled,
// because such a dialog has no icon.
TEST_F(Alerts, ClosingRulesOfTheHost) {
  enum class Action { TapOutside, Back, CloseIcon };
  struct Case {
    bool cancelable;
    Action action;
    bool closes;
    QVariant result;
  };
  for (const Case& c :
       {Case{true, Action::TapOutside, true, true}, Case{true, Action::Back, true, {}},
        Case{true, Action::CloseIcon, true, true}, Case{false, Action::TapOutside, false, {}},
        Case{false, Action::Back, false, {}}}) {
    // The number identifies the case: cancelable adds 10 to the action's index, so 12 is the close
    // icon of a cancelable dialog and 1 is Back on one that is not.
    SCOPED_TRACE(int(c.action) + (c.cancelable ? 10 : 0));
    test::TaskProbe<QVariant> shown(
        WidgetGeneralDialog::open(new QLabel("PIN"), "settings_pin", c.cancelable));
    WidgetGeneralDialog* dialog = topDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->closeIcon() != nullptr, c.cancelable);
    test::click(dialog->panel(), {10, 10});
    EXPECT_FALSE(shown.done()) << "a tap on the panel never closes";
    switch (c.action) {
      case Action::TapOutside:
        tapOutside();
        break;
      case Action::Back:
        test::pressKey(dialog, Qt::Key_Escape);
        break;
      case Action::CloseIcon:
        test::click(dialog->closeIcon(), {16, 16});
        break;
    }
    EXPECT_EQ(shown.done(), c.closes);
    if (c.closes) {
      EXPECT_EQ(shown.result(), c.result);
      // QVariant equality converts between numeric types, so 1 would equal true; comparing the
      // type ids as well pins the result to a real boolean.
      EXPECT_EQ(shown.result().typeId(), c.result.typeId())
          << "true is a boolean, not a confirmation";
    } else {
      // A dialog that rightly stayed open is removed, so the next case starts with an empty
      // navigator.
      navigator()->clearBackStack(&window);
    }
    time->advance(1s);
  }
}

// Stacks two alerts made from the same options and closes the lower one first, which shows that a
// button acts on its own window and not on whichever is on top.
TEST_F(Alerts, ButtonsCloseOnlyTheirOwnWindowWithTheirResults) {
  bool accepted = false;
  WidgetAlert::Options confirm;
  confirm.message = "Подключить ресторан?";
  confirm.buttonText = "Да, подключить";
  // A string, unlike the boolean that a tap outside or the close icon gives, so a caller can tell
  // a confirmation from a dismissal.
  confirm.onButtonTapResult = QStringLiteral("true");
  confirm.onButtonTap = [&] { accepted = true; };
  confirm.secondaryButtonText = "Отмена";
  auto* lower = new WidgetAlert("Подключение", confirm);
  auto* upper = new WidgetAlert("Подключение", confirm);
  test::TaskProbe<QVariant> lowerShown(lower->open());
  test::TaskProbe<QVariant> upperShown(upper->open());

  // Reaches the button without a mouse event, as the upper window covers it, and the result is
  // there with no time advanced.
  lower->tapPrimary();
  ASSERT_TRUE(lowerShown.done());
  EXPECT_EQ(lowerShown.result(), QVariant(QStringLiteral("true")));
  EXPECT_TRUE(accepted);
  EXPECT_FALSE(upperShown.done()) << "each window closes only itself";
  EXPECT_EQ(navigator()->topPage(), WidgetGeneralDialog::of(upper));

  test::click(upper->secondaryButton(), {20, 10});
  // Leaves room for the press animation before the action; HapticWidget, for one, takes 100 ms
  // over it.
  time->advance(200ms);
  ASSERT_TRUE(upperShown.done());
  EXPECT_FALSE(upperShown.result().isValid());
}

// Alerts log from their constructor, so neither of these has to be opened. An empty title and an
// unset message are both printed as null.
TEST_F(Alerts, EveryAlertLogsItsCreationWithNullForAnEmptyTitle) {
  WidgetAlert::Options options;
  options.debugMessage = "HTTP 500";
  WidgetAlert empty("", options);
  options.message = "Попробуйте позже";
  WidgetAlert titled("Подключение", options);
  const QStringList lines = logs->linesContaining("Создано окно ошибки");
  // Stops the test here if a line is missing or extra, since both entries are indexed below.
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[0].contains("[E]")) << lines[0].toStdString();
  EXPECT_TRUE(lines[0].endsWith(
      "WidgetAlert: Создано окно ошибки. title[null] message[null] debugMessage[HTTP 500]"))
      << lines[0].toStdString();
  EXPECT_TRUE(
      lines[1].endsWith("title[Подключение] message[Попробуйте позже] debugMessage[HTTP 500]"))
      << lines[1].toStdString();
}

TEST_F(Alerts, HeaderOrderAndColoursFollowTheStyle) {
  struct Case {
    const char* preset;
    bool errorFirst;
    const char* errorKey;
  };
  for (const Case& c : {Case{"basic", false, "basic_3"}, Case{"classic", true, "dark_1"},
                        Case{"modern", true, "general"}}) {
    SCOPED_TRACE(c.preset);
    useDesign(c.preset);
    WidgetAlert::Options options;
    options.isError = true;
    WidgetAlert alert("Нет связи", options);
    // The alert is not shown, so its layout has to be run by hand; otherwise the labels would have
    // no real positions to compare.
    alert.adjustSize();
    auto* error = alert.findChild<QLabel*>("error");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->text(), "Ошибка");
    EXPECT_EQ(error->y() < alert.titleLabel()->y(), c.errorFirst);
    EXPECT_EQ(error->palette().color(QPalette::WindowText), keyColor(c.errorKey));
  }
}

TEST_F(Alerts, RequestErrorPresenterOpensAnErrorAlertOnlyWithAWindow) {
  WidgetAlertPresenter presenter;
  presenter.showError("Нет связи с сервером", "GET /api: timeout");
  ASSERT_EQ(navigator()->routeNames(), QStringList{"alert"});
  // The presenter builds the alert itself, so the title label is found by its object name inside
  // the dialog.
  auto* alert = topDialog()->content()->findChild<QLabel*>("title");
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->text(), "НЕТ СВЯЗИ С СЕРВЕРОМ");
  EXPECT_TRUE(topDialog()->isCancelable());

  // The first alert has to go before the host is removed, or canPop() would be true whatever the
  // second call did.
  navigator()->clearBackStack(&window);
  navigator()->setHost(nullptr);
  presenter.showError("Нет связи с сервером", "again");
  EXPECT_FALSE(navigator()->canPop());
}

TEST_F(Alerts, PresenterRetryAlertIsNotCancelableRetriesByItselfAndReportsItsClosing) {
  WidgetAlertPresenter presenter;
  int retries = 0;
  int closings = 0;
  ASSERT_TRUE(presenter.showErrorRetry(
      "subscribe: 502", [&] { ++retries; }, [&] { ++closings; }));
  ASSERT_EQ(navigator()->routeNames(), QStringList{"alert"});
  EXPECT_FALSE(topDialog()->isCancelable());
  // Covers the whole ten-second countdown, which must end in one retry and one report of closing.
  time->advance(10s);
  EXPECT_EQ(retries, 1);
  EXPECT_EQ(closings, 1);

  // With no host the presenter returns false and does not report a closing, so closings stays at
  // 1.
  navigator()->setHost(nullptr);
  EXPECT_FALSE(presenter.showErrorRetry(
      "again", [&] { ++retries; }, [&] { ++closings; }));
  EXPECT_EQ(closings, 1);
}

TEST_F(Alerts, OverlappingProgressEntriesShowOneToneOverlayThatGoesAfterTheLastHide) {
  useDesign("classic");
  auto progress = std::make_shared<ToolsProgressIndicator>();
  progress->setBuilder([] { return new WidgetProgressDialog; });
  QWidget* root = place(progress->build(new QWidget), QSize(800, 600));

  // Each show() returns its own key, and the overlay stays until both keys have been hidden.
  const int first = progress->show();
  const int second = progress->show();
  ASSERT_TRUE(progress->isOverlayShown());
  // Lets the fade finish, as a half-transparent overlay would spoil the pixel check below, where
  // alpha 204 is 80 % of 255.
  time->advance(FadeRoute::kOverlayDuration);
  const QList<QWidget*> widgets = root->findChildren<QWidget*>();
  EXPECT_EQ(std::count_if(widgets.begin(), widgets.end(),
                          [](QWidget* w) { return dynamic_cast<WidgetProgressDialog*>(w); }),
            1);
  EXPECT_TRUE(
      sameColor(test::pixel(progress->overlay(), {5, 5}), withAlpha(keyColor("superdark"), 204)));
  progress->hide(first);
  time->advance(ToolsProgressIndicator::kHideDelay);
  EXPECT_TRUE(progress->isOverlayShown());
  progress->hide(second);
  // The overlay outlives the last hide by exactly 100 ms: still there at 99, gone one millisecond
  // later.
  time->advance(99ms);
  EXPECT_TRUE(progress->isOverlayShown());
  time->advance(1ms);
  EXPECT_FALSE(progress->isOverlayShown());
}

TEST_F(Alerts, ProgressOverlayFadesInAndOutOverHalfASecondAndLetsTapsThroughWhileLeaving) {
  auto progress = std::make_shared<ToolsProgressIndicator>();
  progress->setBuilder([] { return new WidgetProgressDialog; });
  place(progress->build(new QWidget), QSize(800, 600));
  const int key = progress->show();
  // A QPointer turns null when the route is deleted, which the end of the test relies on.
  QPointer<FadeRoute> route = dynamic_cast<FadeRoute*>(progress->overlay());
  ASSERT_TRUE(route);
  const milliseconds half = FadeRoute::kOverlayDuration / 2;
  EXPECT_EQ(FadeRoute::kOverlayDuration, 500ms);
  EXPECT_DOUBLE_EQ(route->opacity(), 0);
  time->advance(half);
  EXPECT_NEAR(route->opacity(), 0.5, 0.05);
  time->advance(half);
  EXPECT_DOUBLE_EQ(route->opacity(), 1);

  progress->hide(key);
  time->advance(ToolsProgressIndicator::kHideDelay);
  // The overlay stops counting as shown when its fade out starts, though the route still exists
  // and is painted.
  EXPECT_FALSE(progress->isOverlayShown());
  time->advance(half);
  ASSERT_TRUE(route);
  EXPECT_NEAR(route->opacity(), 0.5, 0.05);
  EXPECT_TRUE(route->testAttribute(Qt::WA_TransparentForMouseEvents));
  progress->show();  // work that starts while the old overlay leaves brings a new one in
  EXPECT_NE(progress->overlay(), route.data());
  time->advance(half);
  // Deferred deletions need an event loop, which the test does not run, so they are delivered by
  // hand once the fade is over.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(route);
  EXPECT_TRUE(progress->isOverlayShown());
}

}  // namespace
}  // namespace gs
