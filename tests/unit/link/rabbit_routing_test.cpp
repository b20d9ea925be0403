/*
 * Feeds broker messages to the rabbit service as raw bodies and checks which are applied, which
 * are ignored and for what reason. A body enters through onMessage(), is decoded on another thread
 * and is routed by the time waitForDeliveries() returns; the outcome is read from log lines, the
 * health counters and the services that hold the result. The order of deliveries matters, because
 * the service remembers the creation time of the last applied context and measures later ones
 * against it. Contexts must also name the POS terminal of the start payload, which SetUp() holds.
 */
#include "link_fixture.h"

#include <QRegularExpression>

#include <iostream>

namespace gs {
namespace {

using namespace std::chrono_literals;
using test::FakeJson;

class RabbitRoutingTest : public test::LinkFixture {
 protected:
  void SetUp() override {
    LinkFixture::SetUp();
    holdPayload();
  }
  std::shared_ptr<ServiceRabbit> rabbit() { return locate<ServiceRabbit>(); }
  std::string ownId() { return locate<ServiceTerminals>()->terminalId().toStdString(); }

  // Two different terminal ids go into a message: data.terminal_id addresses this display, while
  // terminalId inside the payload names the POS terminal and is compared with the start payload.
  // With the defaults both match. Without a creation time the key is left out, not sent as null.
  FakeJson contextEnvelope(std::optional<QDateTime> createdAt, const std::string& contextTerminal = "pos-terminal-7",
                           const std::string& key = "guest-screen-app", const std::string& method = "gs_update_context") {
    FakeJson data{{"id", "t-1"},
                  {"terminal_id", ownId()},
                  {"component_key", key},
                  {"method", method},
                  {"payload",
                   {{"terminalId", contextTerminal}, {"currentIikoScreen", "OrderEditScreen"}, {"orderOpened", true},
                    {"order", {{"id", "order-1"}, {"number", "118"}, {"orderItems", FakeJson::array()}}}}}};
    if (createdAt) data["created_at"] = createdAt->toString(Qt::ISODateWithMs).toStdString();
    return FakeJson{{"method", "create_task"}, {"data", data}};
  }
  void deliver(const FakeJson& envelope) { deliverBody(QByteArray::fromStdString(envelope.dump())); }
  // As the consumer hands a body over, then until the decoding thread's result is routed.
  void deliverBody(const QByteArray& body) {
    // Waiting after each body makes deliver() behave as one finished step. Tests that need several
    // bodies under way at once call onMessage() themselves.
    rabbit()->onMessage(body);
    rabbit()->waitForDeliveries();
  }
  // An applied context writes this line once, with or without a creation time, which makes it
  // usable as a counter.
  int contextUpdates() { return countLines("Применяем app context"); }
  // The ignored counts of the window so far, as the summary line writes them.
  QString ignoredCounts() {
    // Reading the summary line this way does not start a new window, so the counts go on growing
    // between calls within a test.
    const QString summary = locate<ServiceConnectionHealth>()->summaryLine();
    const auto match = QRegularExpression("игнорыПоПричинам\\[([^\\]]*)\\]").match(summary);
    return match.captured(1);
  }
  QDateTime now() { return clock().now(); }
};

TEST_F(RabbitRoutingTest, CreationTimesAreCheckedAgainstTheClockAndTheLastAppliedContext) {
  struct Case {
    const char* what;
    std::optional<qint64> previousOffsetMs;  // relative to now; none: no context applied before
    std::optional<qint64> newOffsetMs;
    bool applied;
    const char* line;
  };
  // The first two cases and the two about the future lie on either side of a limit: 10000 ms back
  // is accepted and 10001 refused, 300000 ms ahead is accepted and 300001 refused. Such exact
  // limits can be tested because the virtual clock stands still between building a message and
  // judging it.
  const std::vector<Case> cases{
      {"exactly 10 s older", 0, -10000, true, "Принимаем слегка несортированное сообщение"},
      {"10.001 s older", 0, -10001, false, "Игнор старого сообщения."},
      {"newer", 0, 5000, true, "Применяем app context createdAt["},
      {"300 s ahead", std::nullopt, 300000, true, "Применяем app context createdAt["},
      {"beyond 300 s ahead", std::nullopt, 300001, false, "Игнор сообщения с подозрительным createdAt из будущего"},
      {"without creation time", 0, std::nullopt, true, "Применяем контекст без createdAt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new service forgets the last creation time, so no case depends on the one before. The
    // health service is kept, and its counts add up over the whole table.
    Registry::instance().unregister<ServiceRabbit>();
    Registry::instance().registerLazySingleton<ServiceRabbit>();
    if (c.previousOffsetMs) {
      deliver(contextEnvelope(std::nullopt));  // without a time: any previous one is forgotten
      ASSERT_EQ(rabbit()->prevCreatedAt(), std::nullopt);
      const QDateTime previous = now().addMSecs(*c.previousOffsetMs);
      deliver(contextEnvelope(previous));
      ASSERT_EQ(rabbit()->prevCreatedAt(), previous);
    }
    // Earlier cases and the preparation above have already written lines, so only the difference
    // made by this one message is checked.
    const int before = contextUpdates();
    const int lineBefore = countLines(c.line);
    const std::optional<QDateTime> created =
        c.newOffsetMs ? std::optional(now().addMSecs(*c.newOffsetMs)) : std::nullopt;
    deliver(contextEnvelope(created));
    EXPECT_EQ(contextUpdates() - before, c.applied ? 1 : 0);
    EXPECT_EQ(countLines(c.line) - lineBefore, 1);
  }
  // Two cases are refused as too old or too far ahead, one for each reason.
  EXPECT_EQ(ignoredCounts(), "старое_сообщение:1,createdAt_из_будущего:1");
}

// The POS clock set back two minutes: its contexts are refused until a run of them shows the
// step, a few seconds later. A late message, a redelivered burst and late messages whose times
// do not move with the display's clock stay refused.
TEST_F(RabbitRoutingTest, APosClockSetBackIsFollowedWithinSecondsAndLateMessagesStayRefused) {
  deliver(contextEnvelope(now()));
  time->advance(1s);
  deliver(contextEnvelope(now().addSecs(-60)));  // one late message
  time->advance(1s);
  const QDateTime last = now();
  deliver(contextEnvelope(last));
  ASSERT_EQ(contextUpdates(), 2);
  // The creation times move on by a second each, but the clock does not move at all, so this is
  // not taken for a clock that was set back.
  for (int i = 1; i <= 5; ++i) deliver(contextEnvelope(last.addSecs(-60 + i)));  // a burst at once
  for (int i = 1; i <= 5; ++i) {
    time->advance(1s);
    // Here the clock moves by 1 s and the creation times by 10 s, from 110 s to 70 s before the
    // last applied one. The steps do not agree, so this run is refused as well.
    deliver(contextEnvelope(last.addSecs(-120 + 10 * i)));  // 10 s apart, a second apart
  }
  EXPECT_EQ(contextUpdates(), 2);
  EXPECT_EQ(countLines("Часы POS переведены назад"), 0);

  time->advance(1s);
  // The third applied context and the last one on the old time base; the loop below therefore
  // waits for a count of 4.
  deliver(contextEnvelope(now()));
  const qint64 step = -120;
  int followedAfter = -1;
  // Each message is 120 s behind the clock and both advance by 1 s together. The first two are
  // refused and the third is applied, so followedAfter becomes 3. The limit of ten rounds ends the
  // loop if the step is never followed, leaving -1.
  for (int second = 0; second < 10 && followedAfter < 0; ++second) {
    time->advance(1s);
    deliver(contextEnvelope(now().addSecs(step)));
    if (contextUpdates() == 4) followedAfter = second + 1;
  }
  EXPECT_EQ(followedAfter, 3) << "seconds after the step";
  EXPECT_EQ(countLines("Часы POS переведены назад, принимаем новую базу"), 1);
  // Two more contexts on the new base must be applied directly, 4 + 2 = 6. Measured against the
  // old base they would still be about two minutes too old.
  for (int i = 0; i < 2; ++i) {
    time->advance(1s);
    deliver(contextEnvelope(now().addSecs(step)));
  }
  EXPECT_EQ(contextUpdates(), 6);
}

TEST_F(RabbitRoutingTest, MessagesForSomeoneElseAreIgnoredWithTheirReason) {
  // Only the outer address is changed; the payload still names the right POS terminal, so the
  // refusal must come from the display's own id.
  FakeJson otherDisplay = contextEnvelope(now());
  otherDisplay["data"]["terminal_id"] = "another-display";
  const FakeJson otherConfigKey{{"method", "update_config"},
                                {"data", {{"terminal_id", ownId()}, {"key", "other-app"}, {"data", {{"settings_pin", "9999"}}}}}};
  struct Case {
    const char* what;
    FakeJson envelope;
    const char* reason;
  };
  const std::vector<Case> cases{
      {"another display", otherDisplay, "несовпадение_terminal_или_component"},
      {"another component", contextEnvelope(now(), "pos-terminal-7", "other-app"), "несовпадение_terminal_или_component"},
      {"config for another component", otherConfigKey, "несовпадение_terminal_или_component"},
      {"another POS terminal", contextEnvelope(now(), "pos-terminal-8"), "несовпадение_payload_terminal"},
      {"another task method", contextEnvelope(now(), "pos-terminal-7", "guest-screen-app", "print_check"), "неподдерживаемый_метод"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    deliver(c.envelope);
    // The counts accumulate over the cases, so this shows only that the reason is present. The
    // exact numbers are checked after the loop, where the first three cases share one reason.
    EXPECT_TRUE(ignoredCounts().contains(c.reason));
  }
  EXPECT_EQ(contextUpdates(), 0);
  // The line names all three ids, and only the context's differs from the start payload's: the
  // message was addressed to this display but came from another POS terminal.
  EXPECT_EQ(countLines("Игнор сообщения от другого терминала. messageTerminalId[" + QString::fromStdString(ownId()) +
                       "] contextTerminalId[pos-terminal-8] payloadTerminalId[pos-terminal-7]"),
            1);
  EXPECT_EQ(ignoredCounts(), "несовпадение_terminal_или_component:3,несовпадение_payload_terminal:1,"
                             "неподдерживаемый_метод:1");

  // With the start payload cleared there is no POS terminal to compare with, and the line shows
  // null in its place.
  locate<ServicePayloads>()->clear();
  deliver(contextEnvelope(now()));
  EXPECT_EQ(countLines("payloadTerminalId[null]"), 1);
}

TEST_F(RabbitRoutingTest, UndecodableBodiesAreCountedAndTheNextMessageStillApplies) {
  // Four ways to fail: valid JSON that is not an object, text that is not JSON, a task without
  // data, and a text where orderOpened is otherwise sent as a boolean.
  const std::vector<QByteArray> bodies{"[1,2,3]", "not json", R"({"method":"create_task"})",
                                       R"({"method":"create_task","data":{"payload":{"orderOpened":"yes"}}})"};
  for (const QByteArray& body : bodies) deliverBody(body);
  // The outer brackets belong to the log line and the inner ones to the body itself.
  EXPECT_EQ(countLines("Failed decode payload [[1,2,3]]"), 1);
  EXPECT_EQ(countLines("Мониторинг подключения: ошибка декодирования Rabbit"), 4);
  EXPECT_EQ(crashes->exceptions.size(), 4u);
  // A good message after the four failures shows that they leave the service able to decode and
  // apply.
  deliver(contextEnvelope(now()));
  EXPECT_EQ(contextUpdates(), 1);
  ASSERT_TRUE(locate<ServiceAppContext>()->payload());
  EXPECT_EQ(locate<ServiceAppContext>()->payload()->terminalId(), "pos-terminal-7");
}

// An amount of a million digits fits the body cap; it is refused as undecodable before any of
// its digits is read, and the next context is shown.
TEST_F(RabbitRoutingTest, AmountsOverTheDigitCapAreRejectedAndTheNextContextApplies) {
  // A 1 followed by a million zeros, sent as text: 1,000,001 digits against a cap of 40.
  const std::string huge = "1" + std::string(1'000'000, '0');
  FakeJson envelope = contextEnvelope(now());
  FakeJson& items = envelope["data"]["payload"]["order"]["orderItems"];
  items.push_back({{"primary", {{"name", "Борщ"}, {"quantity", 1}, {"price", huge}, {"cost", 1}}}});
  const QByteArray body = QByteArray::fromStdString(envelope.dump());
  // Makes sure the body passes the size limit, so that the refusal below can only come from the
  // amount.
  ASSERT_LT(body.size(), ServiceRabbit::kMaxBodyBytes);
  deliverBody(body);
  EXPECT_EQ(contextUpdates(), 0);
  EXPECT_EQ(countLines("Мониторинг подключения: ошибка декодирования Rabbit"), 1);
  EXPECT_GE(countLines("decimal of more than 40 digits"), 1);
  deliver(contextEnvelope(now()));
  EXPECT_EQ(contextUpdates(), 1);
}

// Bodies are decoded off the UI thread: taking one decodes nothing there, and what comes back is
// routed in arrival order, a slow body first and a refused one between included, so the rules
// about older contexts see the order the POS sent.
TEST_F(RabbitRoutingTest, DecodedDeliveriesAreRoutedInArrivalOrder) {
  const QDateTime start = now();
  // Message n is created n seconds after start and carries n as its order number, so the applied
  // order can be read back from the log. Even the sixth is far below the 300 s allowed ahead of
  // the clock.
  auto numbered = [&](int number) {
    FakeJson envelope = contextEnvelope(start.addSecs(number));
    envelope["data"]["payload"]["order"]["number"] = std::to_string(number);
    return QByteArray::fromStdString(envelope.dump());
  };
  FakeJson slow = FakeJson::parse(numbered(1).toStdString());
  FakeJson& items = slow["data"]["payload"]["order"]["orderItems"];
  // Five thousand lines make the first body slower to decode than the ones behind it, which would
  // overtake it if results were routed as soon as they were ready.
  for (int line = 0; line < 5000; ++line) {
    items.push_back({{"primary", {{"name", "Борщ"}, {"quantity", 1}, {"price", 250}, {"cost", 250}}}});
  }
  FakeJson hostile = FakeJson::parse(numbered(3).toStdString());
  hostile["data"]["payload"]["order"]["orderItems"].push_back(
      {{"primary", {{"name", "x"}, {"quantity", 1}, {"price", std::string(1'000'000, '7')}, {"cost", 1}}}});

  // All six bodies are handed over before anything is waited for, which deliver() would not allow.
  rabbit()->onMessage(QByteArray::fromStdString(slow.dump()));
  rabbit()->onMessage(numbered(2));
  rabbit()->onMessage(QByteArray::fromStdString(hostile.dump()));
  for (int number = 4; number <= 6; ++number) rabbit()->onMessage(numbered(number));
  EXPECT_EQ(contextUpdates(), 0) << "nothing is decoded while the UI thread takes the bodies";

  rabbit()->waitForDeliveries();
  QStringList applied;
  for (const QString& line : logs->linesContaining("Применяем app context")) {
    applied << QRegularExpression("orderNumber\\[(\\d+)\\]").match(line).captured(1);
  }
  // Number 3 is missing because its price is over the digit cap, and its failure does not hold up
  // 4 to 6.
  EXPECT_EQ(applied, QStringList({"1", "2", "4", "5", "6"}));
  EXPECT_EQ(countLines("Мониторинг подключения: ошибка декодирования Rabbit"), 1);
  // The creation times are within 10 s of each other, so a body routed late would still be
  // applied, but with this line. Its absence confirms the order.
  EXPECT_EQ(countLines("несортированное"), 0);
  EXPECT_EQ(locate<ServiceAppContext>()->payload()->order()->number().value_or(""), "6");
}

// A body still decoding when its consumer stops (unpairing, a reconnect) is not shown; the next
// consumer's bodies are.
TEST_F(RabbitRoutingTest, ADeliveryDecodedAfterItsConsumerStoppedIsDropped) {
  rabbit()->onMessage(QByteArray::fromStdString(contextEnvelope(now()).dump()));
  // The stop comes after the body was taken and before its result is routed. The result must then
  // be discarded with a line of its own.
  test::runTask(rabbit()->stopListen(true));
  rabbit()->waitForDeliveries();
  EXPECT_EQ(contextUpdates(), 0);
  EXPECT_EQ(countLines("Игнор rabbit-сообщения остановленного потребителя"), 1);
  deliver(contextEnvelope(now()));
  EXPECT_EQ(contextUpdates(), 1);
}

TEST_F(RabbitRoutingTest, ConfigUpdatesReachTheKeptResponseWithThePinMasked) {
  const FakeJson update{{"method", "update_config"},
                        {"data", {{"terminal_id", ownId()}, {"key", "guest-screen-app"},
                                  {"data", {{"session_timeout_minutes", 15}, {"settings_pin", "2468"}}}}}};
  // No connect response is held yet, so the update is logged but leaves nothing behind. After
  // holdConnectData() the same update replaces the pin 4321 and the timeout of 30.
  deliver(update);
  EXPECT_FALSE(locate<ServiceTerminals>()->connectData());
  holdConnectData();
  deliver(update);
  EXPECT_EQ(locate<ServiceTerminals>()->getSettingsPin(), "2468");
  EXPECT_EQ(locate<ServiceTerminals>()->connectData()->config.data->sessionTimeoutMinutes, 15);
  // Both deliveries write this line, the one without a held response too, and both mask the pin.
  EXPECT_EQ(countLines(R"(data [{"session_timeout_minutes":15,"settings_pin":"********"}])"), 2);
  for (const QString& line : logs->lines()) EXPECT_FALSE(line.contains("2468")) << line.toStdString();
}

// A long order fits well under the cap and is applied; a body over the cap is dropped unread
// with a line and a count; no log line carries a whole body.
TEST_F(RabbitRoutingTest, BodiesOverTheCapAreRejectedAndLinesShowOnlyTheirStart) {
  const std::string longName(120, 'x');
  FakeJson lines = FakeJson::array();
  // Makes an unusually large order: 200 dishes with five modifiers each, every name padded with
  // 120 or 240 extra characters.
  for (int i = 0; i < 200; ++i) {
    FakeJson modifiers = FakeJson::array();
    for (int m = 0; m < 5; ++m) {
      modifiers.push_back({{"name", "Добавка " + longName}, {"quantity", 1}, {"price", 60}, {"cost", 60}});
    }
    lines.push_back({{"itemType", 0},
                     {"primary", {{"name", "Блюдо дня " + std::to_string(i) + ' ' + longName + longName},
                                  {"quantity", 2}, {"price", 1250}, {"cost", 2500}, {"modifiers", modifiers}}}});
  }
  FakeJson longOrder = contextEnvelope(now());
  longOrder["data"]["payload"]["order"]["orderItems"] = lines;
  const QByteArray body = QByteArray::fromStdString(longOrder.dump());
  std::cout << "[body] 200-line order: " << body.size() << " bytes, cap " << ServiceRabbit::kMaxBodyBytes
            << std::endl;
  EXPECT_LT(body.size() * 4, ServiceRabbit::kMaxBodyBytes) << "a long order must leave room";
  deliverBody(body);
  EXPECT_EQ(contextUpdates(), 1);
  // The logged body is cut short, and its full size in bytes follows the ellipsis.
  EXPECT_EQ(countLines(QStringLiteral("… size[%1]").arg(body.size())), 1);

  QByteArray oversized = body;
  // Spaces after a JSON value are allowed, so the padded body would still decode. It is exactly
  // one byte over the limit, and its size is the only reason to refuse it.
  oversized.append(ServiceRabbit::kMaxBodyBytes + 1 - body.size(), ' ');
  deliverBody(oversized);
  EXPECT_EQ(contextUpdates(), 1);
  EXPECT_EQ(countLines(QStringLiteral("Игнор rabbit-сообщения больше предела size[%1] limit[%2]")
                           .arg(oversized.size())
                           .arg(ServiceRabbit::kMaxBodyBytes)),
            1);
  EXPECT_EQ(ignoredCounts(), "превышен_размер_сообщения:1");
  // The oversized body is counted as received too, although it is never decoded.
  EXPECT_TRUE(locate<ServiceConnectionHealth>()->summaryLine().contains("rabbitСообщения[2]"));

  // Removing the last byte takes away the closing brace. This makes a long body fail, so the
  // failure line is also covered by the length check below.
  deliverBody(body.left(body.size() - 1));  // cut: not JSON any more
  EXPECT_EQ(countLines("Failed decode payload ["), 1);
  for (const QString& line : logs->lines()) {
    // The 200 leaves room for the text around the logged part of a body.
    EXPECT_LT(line.size(), RabbitDelivery::kLoggedBodyChars + 200) << line.left(200).toStdString();
  }
}

}  // namespace
}  // namespace gs
