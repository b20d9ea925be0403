/*
 * Runs the full-reconnect manager against scripted link steps on a virtual clock, so delays and
 * timeouts are checked to the millisecond without waiting. A request starts a merge delay, then
 * the manager takes the link through its steps, and ScriptedLink records each call in one list
 * that the tests compare. The flags in ScriptedLink are read when a step runs, so a test may
 * change them between runs. Several checks count log lines, which makes the exact log wording part
 * of what is tested.
 */
#include "app/amqp/completion.h"
#include "link_fixture.h"

namespace gs {
namespace {

using namespace std::chrono_literals;

// Records the runs of a full reconnect; each step succeeds, fails or hangs as told.
struct ScriptedLink {
  bool payload = true;
  bool failConnect = false;
  std::optional<Completion> subscribeGate;  // the subscribe step waits for it
  QStringList calls;

  // The lambdas capture this, so the ScriptedLink must stay alive and at the same address for as
  // long as a manager holding the link can call a step.
  ReconnectLink link() {
    return ReconnectLink{
        .hasStartPayload = [this] { return payload; },
        .setReconnectInProgress = [this](bool running) { calls << (running ? "in" : "out"); },
        .stopListen = [this]() -> QCoro::Task<> {
          calls << "stop";
          co_return;
        },
        .connect = [this]() -> QCoro::Task<> {
          calls << "connect";
          // The call is recorded before the throw, so a failed connect still shows in the list.
          // Thrown inside a coroutine, the error reaches the manager when it awaits the step.
          if (failConnect) throw StateError("connect refused");
          co_return;
        },
        .subscribe = [this](QString reason) -> QCoro::Task<> {
          calls << "subscribe:" + reason;
          if (subscribeGate) {
            auto gate = subscribeGate->wait();
            co_await std::move(gate);
          }
        },
    };
  }
  // Counts the stop steps, one per run, so a run that later fails or hangs is counted too.
  int runs() const { return static_cast<int>(calls.count("stop")); }
};

class ReconnectManagerTest : public test::LinkFixture {
 protected:
  // Creates the manager on first use and hands out the registered one afterwards. Calling it after
  // an unregister would quietly register a new manager.
  std::shared_ptr<ServiceReconnectManager> manager() {
    if (!Registry::instance().isRegistered<ServiceReconnectManager>()) {
      auto made = std::make_shared<ServiceReconnectManager>(scripted.link());
      Registry::instance().registerInstance<ServiceReconnectManager>(made);
    }
    return locate<ServiceReconnectManager>();
  }
  ScriptedLink scripted;
};

TEST_F(ReconnectManagerTest, RequestsWithinTheMergeDelayMakeOneRunUnderTheLastReason) {
  manager()->requestFullReconnect("rabbit_consumer_done");
  time->advance(400ms);
  manager()->requestFullReconnect("rabbit_consumer_error");
  time->advance(400ms);
  manager()->requestFullReconnect("rabbit_queue_setup_error");
  // Each request restarts the two-second delay: the last one comes at 800 ms, so the run starts at
  // 2800 ms and not at 2000 ms.
  time->advance(1999ms);
  EXPECT_EQ(scripted.runs(), 0);
  time->advance(1ms);
  EXPECT_EQ(scripted.calls, (QStringList{"in", "stop", "connect", "subscribe:rabbit_queue_setup_error", "out"}));
  time->advance(10s);
  EXPECT_EQ(scripted.runs(), 1);
  EXPECT_EQ(countLines("ServiceReconnectManager[rabbit_queue_setup_error]: полный реконнект успешен"), 1);
}

TEST_F(ReconnectManagerTest, RequestDuringARunQueuesOneRepeatTwoSecondsAfterIt) {
  scripted.subscribeGate.emplace();
  test::TaskProbe<void> run(manager()->runFullReconnect("таймер"));
  manager()->requestFullReconnect("rabbit_consumer_done");
  time->advance(2s);
  manager()->requestFullReconnect("rabbit_consumer_error");
  // Both requests come due while the run still hangs in subscribe, hence two queue lines but no
  // second run.
  time->advance(2s);
  EXPECT_EQ(scripted.runs(), 1);
  EXPECT_EQ(countLines("реконнект уже выполняется, поставим в очередь повтор"), 2);

  scripted.subscribeGate->succeed();
  ASSERT_TRUE(run.done());
  // Without the reset the repeat would meet the old gate again. It comes only after the first run
  // is done, because that run was waiting on it.
  scripted.subscribeGate.reset();
  time->advance(1999ms);
  EXPECT_EQ(scripted.runs(), 1);
  time->advance(1ms);
  EXPECT_EQ(scripted.runs(), 2);
  EXPECT_EQ(scripted.calls.last(1), QStringList{"out"});
  EXPECT_TRUE(scripted.calls.contains("subscribe:rabbit_consumer_error"));
  time->advance(5min);
  EXPECT_EQ(scripted.runs(), 2);
}

TEST_F(ReconnectManagerTest, AHangingStepFailsTheRunAfter75Seconds) {
  scripted.subscribeGate.emplace();
  test::TaskProbe<void> run(manager()->runFullReconnect("таймер"));
  time->advance(75s - 1ms);
  EXPECT_FALSE(run.done());
  time->advance(1ms);
  ASSERT_TRUE(run.done());
  EXPECT_EQ(countLines("ServiceReconnectManager[таймер]: ошибка шага[guest_screen_subscribe]  ERROR: "
                       "ServiceReconnectManager[таймер]: таймаут шага[guest_screen_subscribe]"),
            1);
  EXPECT_EQ(countLines("ServiceReconnectManager[таймер]: планируем повтор attempt[1] delaySec[2]"), 1);
  EXPECT_FALSE(manager()->isRunning());
  // Opens the gate only after the run has timed out, so a step still waiting on it can end.
  scripted.subscribeGate->succeed();
}

TEST_F(ReconnectManagerTest, FailedRunsAreRetriedWithGrowingDelays) {
  scripted.failConnect = true;
  manager()->requestFullReconnect("rabbit_consumer_error");
  time->advance(2s);
  ASSERT_EQ(scripted.runs(), 1);
  // The delay doubles and is capped at 60 seconds: the sixth would be 64 and becomes 60. With the
  // first run these seven retries make eight failures, which is the attempt count checked below.
  for (const int delaySec : {2, 4, 8, 16, 32, 60, 60}) {
    const int runsBefore = scripted.runs();
    time->advance(std::chrono::seconds(delaySec) - 1ms);
    EXPECT_EQ(scripted.runs(), runsBefore) << delaySec;
    time->advance(1ms);
    EXPECT_EQ(scripted.runs(), runsBefore + 1) << delaySec;
  }
  EXPECT_EQ(manager()->attempt(), 8);
  EXPECT_EQ(countLines("ServiceReconnectManager[rabbit_consumer_error]: планируем повтор attempt[6] delaySec[60]"), 1);
  EXPECT_EQ(countLines("Мониторинг подключения: ошибка полного реконнекта источник[rabbit_consumer_error] "
                       "ошибка[connect refused]"),
            8);

  scripted.failConnect = false;
  // The ninth run comes after another capped delay and succeeds, which sets the attempt count back
  // to 0 and ends the retries.
  time->advance(60s);
  EXPECT_EQ(manager()->attempt(), 0);
  time->advance(10min);
  EXPECT_EQ(scripted.runs(), 9);
}

TEST_F(ReconnectManagerTest, WithoutPayloadAfterUnpairingOrDisposalNothingRuns) {
  scripted.payload = false;
  manager()->requestFullReconnect("rabbit_consumer_done");
  // The line is there before the clock moves, so a request without payload is dropped at once
  // instead of after the merge delay.
  EXPECT_EQ(countLines("ServiceReconnectManager[rabbit_consumer_done]: pluginConnectionData == null, пропускаем"), 1);
  scripted.payload = true;
  manager()->requestFullReconnect("rabbit_consumer_done");
  manager()->cancelPending();
  time->advance(10s);
  EXPECT_EQ(scripted.runs(), 0);

  manager()->requestFullReconnect("rabbit_consumer_done");
  // The registry holds the lasting reference, so this destroys the manager with a request pending.
  // Its timer must go with it, which the zero timer count confirms.
  Registry::instance().unregister<ServiceReconnectManager>();
  time->advance(10s);
  EXPECT_EQ(scripted.runs(), 0);
  EXPECT_EQ(time->activeTimers(), 0u);
}

}  // namespace
}  // namespace gs
