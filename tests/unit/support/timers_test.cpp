/*
 * Checks timers and coroutine timeouts against a clock the test moves by hand.
 * VirtualTime::install puts that clock behind scheduler(), so a callback runs inside advance() and
 * nothing waits for real time; the Delay test installs no such clock. Returned timer handles are
 * kept in locals because destroying a handle stops its timer.
 */
#include "support/registry/registry.h"
#include "support/timers/scheduler.h"
#include "support/timers/utils_timer.h"
#include "support/timers/with_timeout.h"
#include "test_env.h"
#include "virtual_time.h"

#include <gtest/gtest.h>

namespace gs {
namespace {

using namespace std::chrono_literals;
using test::TaskProbe;
using test::VirtualTime;

TEST(VirtualTime, FiresDueTimersInOrderAndHonoursCancel) {
  auto& time = VirtualTime::install();
  std::vector<QString> fired;
  auto late = scheduler().singleShot(300ms, [&] { fired.push_back("late"); });
  auto early = scheduler().singleShot(100ms, [&] { fired.push_back("early"); });
  auto tick = scheduler().periodic(150ms, [&] { fired.push_back("tick"); });
  auto cancelled = scheduler().singleShot(50ms, [&] { fired.push_back("cancelled"); });
  cancelled->cancel();
  time.advance(300ms);
  // At 300 ms both late and the second tick are due; late, scheduled at 0, comes before the period
  // that began at 150 ms.
  EXPECT_EQ(fired, (std::vector<QString>{"early", "tick", "late", "tick"}));
  tick.reset();  // destroying the handle stops it
  time.advance(1s);
  EXPECT_EQ(fired.size(), 4u);
}

TEST(VirtualTime, TimerMayDestroyItselfInItsCallback) {
  auto& time = VirtualTime::install();
  std::unique_ptr<Timer> self;
  int calls = 0;
  self = scheduler().periodic(10ms, [&] {
    ++calls;
    // The reset comes last because it destroys the timer that holds this callback, so no capture
    // may be touched after it.
    self.reset();
  });
  time.advance(100ms);
  EXPECT_EQ(calls, 1);
}

TEST(WithTimeout, ResultErrorAndTimeout) {
  auto& time = VirtualTime::install();
  auto slow = []() -> QCoro::Task<int> {
    co_await delay(2s);
    co_return 1;
  };
  TaskProbe<int> inTime(withTimeout(slow(), 3s, "late"));
  TaskProbe<int> tooLate(withTimeout(slow(), 1s, "Boot step timed out: x"));
  // The co_return after the throw makes this lambda a coroutine, so the error is kept in the task
  // until result() and does not escape the call itself.
  TaskProbe<int> failing(withTimeout(
      []() -> QCoro::Task<int> { throw FormatError("bad"); co_return 0; }(), 1s, "unused"));
  time.advance(1s);
  ASSERT_TRUE(tooLate.done());
  try {
    tooLate.result();
    FAIL();
  } catch (const TimeoutError& error) {
    EXPECT_EQ(error.message(), "Boot step timed out: x");
    EXPECT_EQ(error.duration(), 1s);
  }
  EXPECT_THROW(failing.result(), FormatError);
  EXPECT_FALSE(inTime.done());
  // The clock is now at 2 s: slow() ends there, inside its 3 s limit.
  time.advance(1s);
  ASSERT_TRUE(inTime.done());
  EXPECT_EQ(inTime.result(), 1);
}

TEST(Delay, RunsOnTheRealSchedulerToo) {
  test::runTask(delay(5ms));  // no virtual time installed: QTimer
}

TEST(UtilsTimer, EachLookupIsAnIndependentRunningTimer) {
  auto& time = VirtualTime::install();
  UtilsTimer::registerFactory();
  int a = 0, b = 0;
  auto first = UtilsTimer::create(60s, [&](UtilsTimer&) { ++a; });
  auto second = UtilsTimer::create(60s, [&](UtilsTimer& self) {
    ++b;
    self.cancel();
  });
  EXPECT_NE(first, second);
  EXPECT_TRUE(first->isActive());
  time.advance(180s);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 1) << "a callback may cancel its own timer";
  // Restarted at 180 s, the timer is next due at 240 s: silent at 210 s, fourth call at 240 s.
  first->start();  // restarting counts a new period from now
  time.advance(30s);
  EXPECT_EQ(a, 3);
  time.advance(30s);
  EXPECT_EQ(a, 4);
}

}  // namespace
}  // namespace gs
