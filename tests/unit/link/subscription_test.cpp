/*
 * Drives the terminal subscription over a fake HTTP backend: a POST creates a task, GETs poll it
 * until it is confirmed, and a timer renews it or recovers from failures. Two kinds of progress
 * are mixed here: timers move only when a test advances the virtual clock, while HTTP replies
 * arrive on their own and have to be awaited. The tests therefore alternate between advancing and
 * waiting, mostly for a log line that shows the reply was handled. Advancing too early would move
 * the clock before the next timer is armed. The log texts are thus part of the checks.
 */
#include "link_fixture.h"
#include "support/rest/error_alert_presenter.h"

namespace gs {
namespace {

using namespace std::chrono_literals;
using test::FakeJson;
using test::FakeResponse;

const QString kTasksPath = QStringLiteral("/api/v1/terminals/pos-terminal-7/components/iiko-plugin/tasks");
// The star stands for the task id, so one entry answers and counts the polls of different tasks.
const QString kTaskPath = QStringLiteral("/api/v1/tasks/*");

// Builds the reply for both creating and polling a task. In these tests status 1 means confirmed,
// 0 keeps the polling going and 2 ends it as failed.
FakeJson task(const std::string& id, int status) {
  return FakeJson{{"id", id},
                  {"terminal_id", "pos-terminal-7"},
                  {"component_key", "iiko-plugin"},
                  {"relative_expiration", 60},
                  {"method", "guest_screen_subscribe"},
                  {"status", status},
                  {"updated_at", "2026-01-15T12:00:00Z"},
                  {"created_at", "2026-01-15T12:00:00Z"}};
}

// The error-retry alert as the views show it: recorded, with a screen or without one.
class RetryPresenter : public ErrorAlertPresenter {
 public:
  void showError(const QString&, const QString&) override {}
  // Returning false tells the caller that nothing was shown; the callbacks are then dropped
  // without being called. Otherwise they are kept until tapRepeat.
  bool showErrorRetry(const QString&, std::function<void()> retry,
                      std::function<void()> onClosed) override {
    if (!hasScreen) return false;
    ++shown;
    retry_ = std::move(retry);
    onClosed_ = std::move(onClosed);
    return true;
  }
  // Needs an alert that is showing, since calling an empty std::function throws. Both callbacks
  // are moved out before either runs, because the retry can lead to a new alert that fills the
  // members again, and clearing them afterwards would lose it.
  void tapRepeat() {
    auto onClosed = std::exchange(onClosed_, {});
    auto retry = std::exchange(retry_, {});
    onClosed();
    retry();
  }
  bool hasScreen = true;
  int shown = 0;

 private:
  std::function<void()> retry_;
  std::function<void()> onClosed_;
};

class SubscriptionTest : public test::LinkFixture {
 protected:
  void SetUp() override {
    LinkFixture::SetUp();
    // Every test starts with the payload held but without connect data; those that need the latter
    // call holdConnectData themselves.
    holdPayload();
    presenter = std::make_shared<RetryPresenter>();
    Registry::instance().registerInstance<ErrorAlertPresenter>(presenter);
  }
  std::shared_ptr<ServiceTerminals> terminals() { return locate<ServiceTerminals>(); }
  int posts() const { return backend.terminals.count("POST", kTasksPath); }
  int polls() const { return backend.terminals.count("GET", kTaskPath); }
  // Advances to the next tick and waits until it has been handled over HTTP.
  void tickAndSettle(milliseconds step, const QString& line) {
    // The count is taken before the clock moves, so a line logged during the advance is not
    // missed. Once an alert has been shown, the wait below ends at once and no longer proves that
    // the tick was handled. A failed ASSERT leaves only this helper, not the calling test.
    const int before = countLines(line);
    time->advance(step);
    ASSERT_TRUE(waitFor([&] { return countLines(line) > before || presenter->shown > 0; })) << line.toStdString();
  }
  std::shared_ptr<RetryPresenter> presenter;
};

TEST_F(SubscriptionTest, PollingStopsAtConfirmationFailureOrTheDeadline) {
  struct Case {
    int created;
    std::vector<int> polled;
    bool confirmed;
  };
  // In order: confirmed by the POST itself with no poll; confirmed by the second poll; failed by
  // status 2 at the second poll; and given up after three polls, so that the fourth queued answer
  // is never fetched.
  const std::vector<Case> cases{
      {1, {}, true}, {0, {0, 1}, true}, {0, {0, 2}, false}, {0, {0, 0, 0, 0}, false}};
  int caseNumber = 0;
  for (const Case& c : cases) {
    // The trace shows the index from zero while ids count from one, so trace 0 belongs to task-1.
    // The differing ids also keep the log counts of the cases apart, as the log is not cleared
    // between them.
    SCOPED_TRACE(caseNumber);
    const std::string id = "task-" + std::to_string(++caseNumber);
    backend.terminals.respond("POST", kTasksPath, FakeResponse::json(task(id, c.created)));
    // Queued answers are used up one per poll and in order, unlike the standing answer that
    // respond sets for the POST.
    for (int status : c.polled) backend.terminals.enqueue("GET", kTaskPath, FakeResponse::json(task(id, status)));
    const int pollsBefore = polls();
    // A confirmed subscribe would otherwise arm the renewal timer, whose ticks could then fire
    // during the later cases.
    test::TaskProbe<std::optional<TaskResponse>> probe(
        terminals()->sendSubscribe({.isShowDefaultErrors = false, .restartTimerOnSuccess = false}));
    // The first 20 seconds may pass only after the POST reply was handled, because the poll delay
    // starts there.
    ASSERT_TRUE(waitFor([&] { return probe.done() || countLines(QString::fromStdString("taskId[" + id + "] status[")) > 0; }));
    for (int round = 1; !probe.done() && round <= 4; ++round) {
      time->advance(20s);
      ASSERT_TRUE(waitFor([&] { return probe.done() || polls() - pollsBefore == round; }));
      // The request reaching the backend does not mean that its reply was processed. This waits
      // for the logged status before the clock moves again; the result is not checked, as the
      // assertions after the loop decide.
      waitFor([&] { return probe.done() || countLines(QString::fromStdString("sendSubscribe polling taskId[" + id)) == round; });
    }
    ASSERT_TRUE(waitFor([&] { return probe.done(); }));
    // Three polls are the limit: four queued answers still give 3, and two give 2.
    const int expectedPolls = std::min<int>(static_cast<int>(c.polled.size()), 3);
    EXPECT_EQ(polls() - pollsBefore, expectedPolls);
    if (c.confirmed) {
      ASSERT_TRUE(probe.result());
      EXPECT_EQ(probe.result()->id, QString::fromStdString(id));
      EXPECT_EQ(countLines(QString::fromStdString("sendSubscribe[ручной] подписка подтверждена taskId[" + id + "]")), 1);
    } else {
      // The probe keeps the error of the finished task and throws it again when the result is
      // read.
      EXPECT_THROW(probe.result(), FailedSubscribeError);
      EXPECT_EQ(countLines(QString::fromStdString("Мониторинг подключения: ошибка subscribe источник[ручной] "
                                                  "ошибка[status=1 не получен taskId[" + id + "]]")),
                1);
    }
  }
  const FakeJson body = backend.terminals.requests("POST", kTasksPath).front().json();
  EXPECT_EQ(body.dump(), FakeJson({{"method", "guest_screen_subscribe"},
                                   {"relative_expiration", 60},
                                   {"payload",
                                    {{"terminal_id", terminals()->terminalId().toStdString()},
                                     {"device_name", ""},
                                     {"component_key", "guest-screen-app"}}}})
                             .dump());
  EXPECT_EQ(backend.terminals.requests("POST", kTasksPath).front().query, "wait=false");
}

TEST_F(SubscriptionTest, WithoutPayloadNothingIsSentAndTheTimerStaysAsItWas) {
  locate<ServicePayloads>()->clear();
  // A missing payload gives an empty result and not an exception, and it leaves the timer unarmed.
  EXPECT_FALSE(test::runTask(terminals()->sendSubscribe()));
  EXPECT_EQ(countLines("sendSubscribe[ручной] пропущен: pluginConnectionData == null"), 1);
  EXPECT_EQ(countLines("ошибка subscribe источник[ручной] ошибка[pluginConnectionData == null]"), 1);
  EXPECT_FALSE(terminals()->isSubscriptionTimerPending());
  EXPECT_EQ(posts(), 0);
}

TEST_F(SubscriptionTest, TicksRenewOnlyAfterTheSessionLength) {
  holdConnectData();
  backend.terminals.respond("POST", kTasksPath, FakeResponse::json(task("task-1", 1)));
  // The POST already answers with status 1, so the subscribe ends without polling and needs no
  // clock step.
  test::runTask(terminals()->sendSubscribe({.isShowDefaultErrors = false}));
  ASSERT_TRUE(terminals()->isSubscriptionTimerPending());

  time->advance(179min);
  EXPECT_EQ(posts(), 1);
  EXPECT_EQ(countLines("_onSubscriptionTimerFire: подписка еще актуальна"), 179);
  EXPECT_EQ(countLines("_onSubscriptionTimerFire сессияМинут[180]"), 179);
  // Ticks come every minute, and the 179 so far found the session of 180 minutes still valid. Two
  // minutes cover the ticks at 180 and 181, so the test does not fix which of them renews.
  tickAndSettle(2min, "sendSubscribe[таймер] подписка подтверждена");
  EXPECT_EQ(posts(), 2);
  EXPECT_TRUE(waitFor([&] { return terminals()->isSubscriptionTimerPending(); }));
}

TEST_F(SubscriptionTest, AnHourOfFailingTicksShowsOnePopupWhoseRepeatRunsATick) {
  holdConnectData();
  backend.terminals.respond("POST", kTasksPath, FakeResponse::json({{"detail", "down"}}, 500));
  terminals()->startSubscriptionTimer();
  tickAndSettle(60s, "Восстановление _onSubscriptionTimerFire");
  // The first failure starts the hour, and ticks then come every 5 minutes: eleven of them make 55
  // minutes, still under the limit of 60. The twelfth reaches it and brings the popup, which gives
  // 1 + 11 + 1 = 13 failures.
  for (int tick = 1; tick <= 11; ++tick) tickAndSettle(5min, "Восстановление _onSubscriptionTimerFire");
  EXPECT_EQ(countLines("elapsedМинут[55] лимитМинут[60]"), 1);
  EXPECT_EQ(presenter->shown, 0);
  tickAndSettle(5min, "показываем popup");
  EXPECT_EQ(presenter->shown, 1);
  EXPECT_EQ(countLines("Ошибка _onSubscriptionTimerFire не устранена за [60] минут, показываем popup"), 1);
  EXPECT_EQ(countLines("ошибка subscribe источник[исключение_колбэка_таймера]"), 13);

  const int postsWhileShown = posts();
  // While the alert is open no tick is armed, so even two hours bring no further request.
  time->advance(2h);
  EXPECT_EQ(posts(), postsWhileShown);

  presenter->tapRepeat();
  // The clock does not move here: the repeat posts at once, and its failure shows the popup again
  // without another hour of recovery.
  ASSERT_TRUE(waitFor([&] { return presenter->shown == 2; }));
  EXPECT_EQ(posts(), postsWhileShown + 1);
}

TEST_F(SubscriptionTest, WithoutAScreenTheRecoveryTicksGoOn) {
  holdConnectData();
  presenter->hasScreen = false;
  backend.terminals.respond("POST", kTasksPath, FakeResponse::json({{"detail", "down"}}, 500));
  terminals()->startSubscriptionTimer();
  tickAndSettle(60s, "Восстановление _onSubscriptionTimerFire");
  // Waits for the subscribe error, which each failing tick logs, and not for the recovery line.
  // The message about the missing screen is awaited separately, since it need not be there yet
  // when the error line appears.
  for (int tick = 1; tick <= 12; ++tick) tickAndSettle(5min, "ошибка subscribe источник[исключение_колбэка_таймера]");
  ASSERT_TRUE(waitFor([&] { return countLines("Не удалось показать popup: отсутствует контекст") == 1; }));
  // A popup that could not be shown does not stop the recovery: the next tick comes 5 minutes
  // later and tries again. That makes 1 + 12 + 1 = 14 requests.
  tickAndSettle(5min, "Не удалось показать popup: отсутствует контекст");
  EXPECT_EQ(countLines("Не удалось показать popup: отсутствует контекст"), 2);
  EXPECT_EQ(posts(), 14);
}

// Without connect data (the connect step failed) a tick cannot subscribe: it runs the full
// reconnect at once, under the timer's name, rather than waiting for the merge delay.
TEST_F(SubscriptionTest, ATickWithoutConnectDataRunsAFullReconnectAtOnce) {
  Registry::instance().registerLazySingleton<ServiceReconnectManager>();
  terminals()->startSubscriptionTimer();
  time->advance(60s);
  // The clock stays at the tick while waiting, so a start that depended on the merge delay would
  // never show up.
  ASSERT_TRUE(waitFor([&] {
    return countLines("ServiceReconnectManager[таймер]: старт полного реконнекта attempt[1]") == 1;
  }));
  EXPECT_EQ(countLines("_onSubscriptionTimerFire: connectData == null, полный reconnect"), 1);
  EXPECT_EQ(countLines("_onSubscriptionTimerFire сессияМинут["), 0) << "no renewal was tried";
}

// A task the POS side never confirms is an expected outcome: the next tick comes a minute
// later, and the recovery of unexpected failures (ticks every 5 minutes, then the popup) does
// not start.
TEST_F(SubscriptionTest, ATickWhoseTaskIsNeverConfirmedReArmsAtTheMinuteWithoutRecovery) {
  holdConnectData();
  backend.terminals.respond("POST", kTasksPath, FakeResponse::json(task("task-1", 0)));
  backend.terminals.respond("GET", kTaskPath, FakeResponse::json(task("task-1", 0)));
  terminals()->startSubscriptionTimer();
  time->advance(60s);
  ASSERT_TRUE(waitFor([&] { return countLines("задача создана") == 1; }));
  // The tick comes at 60 s and the polls at 80, 100 and 120 s. The new minute counts from the end
  // of the polling, so the next tick is due at 180 s.
  for (int round = 1; round <= 3; ++round) {
    time->advance(20s);
    ASSERT_TRUE(waitFor([&] { return countLines("sendSubscribe polling taskId[task-1]") == round; }));
  }
  ASSERT_TRUE(waitFor([&] { return countLines("_onSubscriptionTimerFire: подписка не подтверждена") == 1; }));
  ASSERT_TRUE(terminals()->isSubscriptionTimerPending());
  time->advance(59s);
  EXPECT_EQ(posts(), 1);
  time->advance(1s);
  EXPECT_TRUE(waitFor([&] { return posts() == 2; })) << "the next tick a minute later";
  EXPECT_EQ(countLines("Восстановление _onSubscriptionTimerFire"), 0);
  EXPECT_EQ(countLines("исключение_колбэка_таймера"), 0);
  EXPECT_EQ(presenter->shown, 0);
}

TEST_F(SubscriptionTest, ClearStopsTheTimerAndForgetsTheConnectData) {
  // With the manager registered, a tick that survived the clear would find no connect data and
  // could start a reconnect.
  Registry::instance().registerLazySingleton<ServiceReconnectManager>();
  holdConnectData();
  terminals()->startSubscriptionTimer();
  terminals()->clear();
  EXPECT_FALSE(terminals()->connectData());
  EXPECT_FALSE(terminals()->isSubscriptionTimerPending());
  time->advance(10min);
  EXPECT_EQ(posts(), 0);
}

// A subscribe still polling when the display is unpaired ends without arming the timer, so no
// tick later starts a reconnect that has no terminal to follow.
TEST_F(SubscriptionTest, ASubscribeThatEndsAfterUnpairingWakesNothing) {
  Registry::instance().registerLazySingleton<ServiceReconnectManager>();
  holdConnectData();
  backend.terminals.respond("POST", kTasksPath, FakeResponse::json(task("task-1", 0)));
  test::TaskProbe<std::optional<TaskResponse>> subscribing(
      terminals()->sendSubscribe({.isShowDefaultErrors = false}));
  ASSERT_TRUE(waitFor([&] { return countLines("задача создана") == 1; }));
  // Both are cleared while the subscribe waits for its first poll, which is the state an unpairing
  // leaves behind.
  locate<ServicePayloads>()->clear();
  terminals()->clear();
  for (int round = 1; round <= 3; ++round) {
    time->advance(ServiceTerminals::kPollInterval);
    // A polling error does not end the loop early: all three rounds are used up, and the subscribe
    // then fails.
    ASSERT_TRUE(waitFor([&] { return countLines("sendSubscribe polling ошибка") == round; }));
  }
  ASSERT_TRUE(waitFor([&] { return subscribing.done(); }));
  EXPECT_TRUE(subscribing.failed());
  EXPECT_FALSE(terminals()->isSubscriptionTimerPending());
  // Half an hour is far beyond the one-minute and five-minute ticks, so a timer armed by mistake
  // would have fired.
  time->advance(30min);
  EXPECT_EQ(countLines("старт полного реконнекта"), 0);
  EXPECT_EQ(posts(), 1);
}

}  // namespace
}  // namespace gs
