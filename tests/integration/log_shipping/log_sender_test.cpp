/*
 * Tests how log events are queued, labelled and pushed to a Loki-style receiver every five
 * minutes, and what becomes of the queue when a push fails. A line logged by a test goes through
 * the logger into the sender's queue and into a recorder. `init` starts the timing, advancing
 * virtual time starts a push, and real waiting covers only the HTTP exchange. A success removes
 * the sent events, a refusal or lost connection keeps them for the next round, and a "too far
 * behind" answer removes those older than the accepted limit.
 */
#include "app/di/setup_di.h"
#include "app/models/app_context.h"
#include "app/services/log_sender_output.h"
#include "app/services/service_app_context.h"
#include "app/services/service_log_sender.h"
#include "app/services/service_terminals.h"
#include "fake_backend.h"
#include "recorders.h"
#include "support/json/json_document.h"
#include "support/logger/logger.h"
#include "support/logger/logger_setup.h"
#include "support/settings/settings.h"
#include "support/storage/tools_storage.h"
#include "test_env.h"
#include "virtual_time.h"

#include <QFile>

#include <gtest/gtest.h>

namespace gs {
namespace {

using namespace std::chrono_literals;
using test::FakeBackend;
using test::FakeResponse;
using test::LokiReceiver;

// `EXPECT_TRUE` is used because the fatal `ASSERT` macros work only in functions that return void.
Json fixtureContext() {
  QFile file(test::fixturePath("contexts/anonymous_order.json"));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  return parseJsonDocument(file.readAll());
}

// Keeps the order of the queue, oldest event first, so `front()` on the result is the next one to
// be dropped when the queue is full.
QStringList messages(const ServiceLogSender::Batch& events) {
  QStringList texts;
  for (const auto& event : events) texts << event->message;
  return texts;
}

// The display's registrations with the log sender as the logger's shipping output, a log
// service on loopback and virtual time.
class LogShipping : public ::testing::Test {
 protected:
  void SetUp() override {
    useLogService(receiver.baseUrl(), FakeBackend::kLogPassword);
    test::runTask(setupDI());
    test::runTask(locate<ToolsStorage>()->init());
    locate<ServiceTerminals>()->init();
    time = &test::VirtualTime::install();
    // A fresh sender: every event it holds is on virtual time.
    Registry::instance().unregister<ServiceLogSender>();
    Registry::instance().registerLazySingleton<ServiceLogSender>();
    sender = locate<ServiceLogSender>();
    // Both outputs receive the same lines: the sender queues them for shipping, and the recorder
    // lets tests search them, including the sender's own error lines.
    registerLogger(false, {std::make_shared<LogSenderOutput>(), recorder});
  }

  // Can be called again in the middle of a test: the next push uses the new address and password,
  // as the test with the unreachable service relies on.
  static void useLogService(const QString& url, const QString& password) {
    Settings::instance().loadJson({{"log_service_url", url.toStdString()},
                                   {"log_service_user", FakeBackend::kLogUser.toStdString()},
                                   {"log_service_password", password.toStdString()}});
  }
  static void log(const QString& message) { locate<Logger>()->i(message); }

  // Moves virtual time on by `duration`, which must start a push, and waits for its end.
  void pushAfter(milliseconds duration) {
    time->advance(duration);
    // The push must have started by the time `advance` returns, so this is checked before the
    // event loop runs. A failed `ASSERT` leaves only this helper, not the calling test.
    ASSERT_TRUE(sender->isSending());
    ASSERT_TRUE(test::runUntil([this] { return !sender->isSending(); }));
  }
  QStringList queuedMessages() const { return messages(sender->queued()); }
  // Needs at least one push to have arrived, since `back()` on an empty list is undefined; callers
  // assert the count first.
  Json lastPush() const {
    return receiver.http().requests(QStringLiteral("POST"), LokiReceiver::kPushPath).back().json();
  }

  LokiReceiver receiver{FakeBackend::kLogUser, FakeBackend::kLogPassword};
  std::shared_ptr<test::RecordingLogOutput> recorder = std::make_shared<test::RecordingLogOutput>();
  test::VirtualTime* time = nullptr;
  std::shared_ptr<ServiceLogSender> sender;
};

TEST_F(LogShipping, FirstPushFiveMinutesAfterInitCarriesLabelsCredentialsAndNanoseconds) {
  locate<ServiceAppContext>()->setContext(AppContext::fromJson(fixtureContext()));
  sender->init();
  // Virtual time stands still between this line and the log call, so the event's timestamp can be
  // compared exactly.
  const qint64 loggedAt = time->epochMicros();
  log(QStringLiteral("first"));
  // One second short of five minutes: nothing may be sent yet, not even the event already queued.
  time->advance(299s);
  EXPECT_EQ(receiver.pushes(), 0);
  pushAfter(1s);
  ASSERT_EQ(receiver.pushes(), 1);

  const auto request = receiver.http().requests().back();
  EXPECT_EQ(request.path, "/loki/api/v1/push/mobile");
  EXPECT_EQ(request.header("Content-Type"), "application/json");
  EXPECT_EQ(request.header("X-Scope-OrgID"), "guest-screen");
  EXPECT_EQ(
      request.header("Authorization"),
      "Basic " + (FakeBackend::kLogUser + ':' + FakeBackend::kLogPassword).toUtf8().toBase64());
  const Json body = request.json();
  ASSERT_EQ(body.size(), 1u);
  ASSERT_EQ(body["streams"].size(), 1u);
  const Json& stream = body["streams"][0];
  EXPECT_EQ(stream["stream"],
            Json({{"guest_id", locate<ServiceTerminals>()->terminalId().toStdString()},
                  {"context_terminalID", "7c1f3a52-90d4-4b8e-a3f1-5d2b9e6c0a17"},
                  {"context_orderNum", "118"},
                  {"context_orderId", "e3b0c442-98fc-1c14-9afb-f4c8996fb924"}}));
  // Loki takes nanoseconds as a decimal string, so the microseconds are multiplied by 1000:
  // 1700000000000000 becomes "1700000000000000000". The pair is searched for, as the stream may
  // hold other lines too.
  const Json first = Json::array({std::to_string(loggedAt * 1000), "first"});
  EXPECT_NE(std::find(stream["values"].begin(), stream["values"].end(), first),
            stream["values"].end());
  EXPECT_TRUE(sender->queued().empty()) << "a 204 answer is a success";

  pushAfter(300s);
  EXPECT_EQ(receiver.pushes(), 2);
}

TEST_F(LogShipping, LabelsFollowTheContextInForce) {
  const Json full = fixtureContext();
  Json noOrder = full;
  noOrder.erase("order");
  // An empty id must be treated like a missing one, so the blank context below leaves only
  // `guest_id`.
  Json blankIds = full;
  blankIds["terminalId"] = "";
  blankIds["order"]["number"] = "";
  blankIds["order"]["id"] = "";
  const std::string guestId = locate<ServiceTerminals>()->terminalId().toStdString();
  const std::vector<std::pair<Json, Json>> cases{
      {noOrder,
       {{"guest_id", guestId}, {"context_terminalID", "7c1f3a52-90d4-4b8e-a3f1-5d2b9e6c0a17"}}},
      {blankIds, {{"guest_id", guestId}}},
  };
  EXPECT_EQ(sender->getStreamLabels(), Json({{"guest_id", guestId}})) << "no context yet";
  // The cases run on one sender, and each expects fewer labels than the full context would give. A
  // label left over from the context before would fail the comparison.
  for (const auto& [context, labels] : cases) {
    locate<ServiceAppContext>()->setContext(AppContext::fromJson(context));
    EXPECT_EQ(sender->getStreamLabels(), labels) << context.dump();
  }
}

TEST_F(LogShipping, EventsLoggedDuringAPushSurviveIt) {
  // The 300 ms delay of the answer is real time. It opens a window in which the request has
  // arrived but the sender is still busy, and "during" is logged inside it.
  receiver.http().enqueue("POST", LokiReceiver::kPushPath,
                          FakeResponse{204, {}, "text/plain", 300ms});
  sender->init();
  log(QStringLiteral("before"));
  time->advance(300s);
  ASSERT_TRUE(test::runUntil([this] { return receiver.pushes() == 1; }));
  ASSERT_TRUE(sender->isSending());
  log(QStringLiteral("during"));
  ASSERT_TRUE(test::runUntil([this] { return !sender->isSending(); }));
  // Success removes just the events that were in the batch; clearing the whole queue would lose
  // "during".
  EXPECT_EQ(queuedMessages(), QStringList{"during"});

  pushAfter(300s);
  EXPECT_TRUE(receiver.lines().contains("during"));
  EXPECT_TRUE(sender->queued().empty());
}

// If "old" is logged at 10:00 and "new" at 12:00, the stored entry is also at 12:00 and the oldest
// accepted time is 11:00. The first push, at 12:05, is refused because of "old". The sender reads
// the limit from the answer, drops what lies before 11:00 and sends the rest at 12:10.
TEST_F(LogShipping, TooFarBehindDropsTheOlderEventsAndTheNextPushSucceeds) {
  log(QStringLiteral("old"));
  time->advance(2h);
  log(QStringLiteral("new"));
  // Another writer has moved the stream two hours on; the service allows one hour of lag.
  receiver.store({sender->getStreamLabels(), time->epochMicros() * 1000, "elsewhere"});
  sender->init();
  pushAfter(300s);

  const QStringList dropped = recorder->linesContaining(QStringLiteral("логов старше "));
  ASSERT_EQ(dropped.size(), 1) << recorder->lines().join('\n').toStdString();
  // Takes back the 300 s that `pushAfter` added, giving the time of the stored entry, then
  // subtracts the hour of lag. Microseconds are divided by 1000 because Qt counts in milliseconds.
  const QDateTime cutoff =
      QDateTime::fromMSecsSinceEpoch((time->epochMicros() - 300'000'000) / 1000).addSecs(-3600);
  EXPECT_TRUE(dropped[0].endsWith(cutoff.toUTC().toString(Qt::ISODate)))
      << dropped[0].toStdString();
  EXPECT_FALSE(
      recorder->linesContaining(QStringLiteral("Удаляем старые логи из-за ошибки таймстемпов"))
          .isEmpty());
  for (const auto& event : sender->queued()) {
    EXPECT_GE(event->epochMicros, cutoff.toMSecsSinceEpoch() * 1000)
        << event->message.toStdString();
  }
  EXPECT_FALSE(queuedMessages().contains("old"));
  EXPECT_TRUE(queuedMessages().contains("new"));

  pushAfter(300s);
  EXPECT_TRUE(sender->queued().empty());
  EXPECT_FALSE(receiver.lines().contains("old"));
}

// At the push "yesterday" is 24 h 5 min 1 s old and is dropped before sending; "today" is five
// minutes old and goes out.
TEST_F(LogShipping, EventsOlderThanADayAreNeverSent) {
  log(QStringLiteral("yesterday"));
  time->advance(24h + 1s);
  log(QStringLiteral("today"));
  sender->init();
  pushAfter(300s);
  EXPECT_TRUE(receiver.lines().contains("today"));
  EXPECT_FALSE(receiver.lines().contains("yesterday"));
  EXPECT_FALSE(recorder->linesContaining(QStringLiteral("Удалено старых логов: ")).isEmpty());
}

// One way a push is refused, with the log texts it must leave. `logged` has to follow the opening
// bracket of the push error directly, while `alsoLogged` may stand in any recorded line.
struct Refusal {
  const char* name;
  FakeResponse response;  // status 0: the log service refuses the password instead
  const char* logged;
  const char* alsoLogged;
};

class RefusedPush : public LogShipping, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusedPush, DropsNothingAndTriesAgainFiveMinutesLater) {
  if (GetParam().response.status == 0) {
    useLogService(receiver.baseUrl(), QStringLiteral("not-the-password"));
  } else {
    // The prepared answer serves one push; the retry gets the receiver's normal answer.
    receiver.http().enqueue("POST", LokiReceiver::kPushPath, GetParam().response);
  }
  log(QStringLiteral("kept"));
  const std::size_t queued = sender->queued().size();
  sender->init();
  pushAfter(300s);
  EXPECT_FALSE(recorder
                   ->linesContaining(QStringLiteral("Ошибка при отправке логов в loki [") +
                                     GetParam().logged)
                   .isEmpty())
      << recorder->lines().join('\n').toStdString();
  EXPECT_FALSE(recorder->linesContaining(GetParam().alsoLogged).isEmpty());
  EXPECT_GT(sender->queued().size(), queued);  // all kept, and the error lines behind them
  EXPECT_TRUE(queuedMessages().contains("kept"));
  // A refusal does not shorten the wait: nothing more arrives for 299 s, and the second push comes
  // at 300 s. With the wrong password that one is refused too, but the receiver still counts it.
  time->advance(299s);
  EXPECT_EQ(receiver.pushes(), 1);
  pushAfter(1s);
  EXPECT_EQ(receiver.pushes(), 2);
}

// The "TooFarBehindWithABadTime" case has a month 99, so no limit can be read from the answer. The
// sender then logs the parsing error and drops nothing. GoogleTest needs the case names to be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Answers, RefusedPush,
    ::testing::Values(
        Refusal{"BadRequest", FakeResponse::text("stream labels are invalid", 400),
                "Ошибка отправки логов код(400) [stream labels are invalid]", "[E]"},
        Refusal{
            "TooFarBehindWithABadTime",
            FakeResponse::text("entry too far behind, oldest acceptable timestamp is: 2026-99-99T",
                               400),
            "Ошибка отправки логов код(400)", "Ошибка парсинга времени из ошибки Loki: "},
        Refusal{"WrongPassword", FakeResponse{0, {}, {}}, "Ошибка отправки логов код(401)", "[E]"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LogShipping, UnreachableServiceKeepsTheNewest1001EventsAndIsTriedAgain) {
  // Starting a server and stopping it yields an address on which nothing listens, so the
  // connection itself fails.
  test::FakeHttpService closed;
  closed.stop();
  useLogService(closed.baseUrl(), FakeBackend::kLogPassword);
  for (int i = 0; i < 1100; ++i) log(QStringLiteral("event %1").arg(i));
  EXPECT_EQ(sender->queued().size(), ServiceLogSender::kMaxQueued);
  // Of events 0 to 1099 the newest 1001 stay, so 0 to 98 are gone and 99 is in front.
  EXPECT_EQ(queuedMessages().front(), "event 99");
  sender->init();
  pushAfter(300s);
  EXPECT_FALSE(
      recorder->linesContaining(QStringLiteral("Ошибка при отправке логов в loki [")).isEmpty());
  // The failure adds error lines to a full queue, which pushes out as many of the oldest events;
  // the size stays at the limit and the newest event survives.
  EXPECT_EQ(sender->queued().size(), ServiceLogSender::kMaxQueued);
  EXPECT_TRUE(queuedMessages().contains("event 1099"));

  useLogService(receiver.baseUrl(), FakeBackend::kLogPassword);
  time->advance(299s);
  EXPECT_EQ(receiver.pushes(), 0);
  pushAfter(1s);
  ASSERT_EQ(receiver.pushes(), 1);
  // The whole queue travels in one push; it is not split into smaller ones.
  EXPECT_EQ(lastPush()["streams"][0]["values"].size(), ServiceLogSender::kMaxQueued);
  EXPECT_TRUE(sender->queued().empty());
}

}  // namespace
}  // namespace gs
