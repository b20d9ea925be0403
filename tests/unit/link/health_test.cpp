/*
 * Checks the monitor of the connection's health, where mark calls feed counters and last-event
 * times that are reported in one summary line. After init() the summary is due every 30 minutes of
 * virtual time; logWindowSummary() and the removal of the service write one too. A periodic
 * summary starts a new window with its counts at zero, while the connected state and the last
 * times carry over.
 */
#include "app/models/date_time_text.h"
#include "link_fixture.h"

namespace gs {
namespace {

using namespace std::chrono_literals;

class HealthTest : public test::LinkFixture {
 protected:
  std::shared_ptr<ServiceConnectionHealth> health() { return locate<ServiceConnectionHealth>(); }
  QStringList summaries() const { return logs->linesContaining("Сводка состояния подключения"); }
};

TEST_F(HealthTest, SummaryEvery30MinutesCountsTheWindowAndKeepsTheLastTimes) {
  health()->init();
  EXPECT_EQ(countLines("Мониторинг подключения запущен периодМинут[30]"), 1);
  // Moves the events to minute 5, so their recorded time differs from both the start and the
  // summary. The later advance by 25 reaches minute 30 exactly, when the first summary is due.
  time->advance(5min);
  health()->markRabbitConnected();
  health()->markRabbitMessageReceived();
  health()->markRabbitMessageReceived();
  // One reason occurs twice with another in between; it must be reported once with a count of 2.
  health()->markRabbitIgnored("старое_сообщение");
  health()->markRabbitIgnored("createdAt_из_будущего");
  health()->markRabbitIgnored("старое_сообщение");
  health()->markSubscribeSuccess("ручной");
  health()->markSubscribeError("boom", "таймер");
  health()->markReconnectScheduled(3, 8s, "rabbit_consumer_done");
  health()->markInputRejected("image_too_large");
  const QString connectedAt = isoText(clock().now());
  time->advance(25min);

  ASSERT_EQ(summaries().size(), 1);
  // Compared by its end because the recorded line may have text in front of the message.
  EXPECT_TRUE(summaries()[0].endsWith(
      "Сводка состояния подключения окноМинут[30] rabbitПодключенСейчас[true] rabbitПодключения[1] "
      "rabbitОтключения[0] rabbitОшибки[0] rabbitСообщения[2] обновленияКонтекста[0] "
      "ошибкиДекодированияRabbit[0] subscribeУспех[1] subscribeОшибки[1] reconnectОшибки[0] "
      "reconnectЗапланировано[1] игнорыПоПричинам[старое_сообщение:2,createdAt_из_будущего:1] "
      "subscribeУспехПоИсточнику[ручной:1] subscribeОшибкиПоИсточнику[таймер:1] "
      "отказыВходныхДанных[image_too_large:1] последнееПодключениеRabbit[" +
      connectedAt +
      "] последнееОтключениеRabbit[null] "
      "последняяОшибкаRabbit[null] последнееОбновлениеКонтекста[null] последнийУспехSubscribe[" +
      connectedAt + "] последняяОшибкаSubscribe[" + connectedAt + "]"))
      << summaries()[0].toStdString();
  EXPECT_EQ(countLines("Мониторинг подключения: запланирован реконнект источник[rabbit_consumer_done] "
                       "attempt[3] delaySec[8]"),
            1);

  time->advance(30min);
  ASSERT_EQ(summaries().size(), 2);
  // In the second window nothing happened: the counts are back to 0 and the empty groups print a
  // dash, but the connection is still reported as up, with its time from the first window.
  EXPECT_TRUE(summaries()[1].contains("rabbitПодключенСейчас[true] rabbitПодключения[0]"));
  EXPECT_TRUE(
      summaries()[1].contains("игнорыПоПричинам[-] subscribeУспехПоИсточнику[-] "
                              "subscribeОшибкиПоИсточнику[-] отказыВходныхДанных[-] "
                              "последнееПодключениеRabbit[" +
                              connectedAt + "]"));
}

TEST_F(HealthTest, ContextUpdateWritesItsLineOnlyWithACreationTime) {
  health()->markContextUpdated(std::nullopt);
  EXPECT_EQ(countLines("контекст обновлен"), 0);
  const QDateTime created = QDateTime::fromString("2026-01-15T11:59:00.250Z", Qt::ISODateWithMs);
  health()->markContextUpdated(created);
  EXPECT_EQ(countLines("Мониторинг подключения: контекст обновлен createdAt[2026-01-15T11:59:00.250Z]"), 1);
  health()->logWindowSummary();
  // Both updates are counted, although only the one with a creation time wrote a line of its own.
  EXPECT_TRUE(summaries().last().contains("обновленияКонтекста[2]"));
}

TEST_F(HealthTest, DisposalWritesAFinalSummary) {
  health()->init();
  // The service has to be destroyed here, so the test keeps no shared pointer from health(). The
  // final summary is written at once, and the following hour shows that no timer goes on writing.
  Registry::instance().unregister<ServiceConnectionHealth>();
  EXPECT_EQ(summaries().size(), 1);
  time->advance(60min);
  EXPECT_EQ(summaries().size(), 1);
}

}  // namespace
}  // namespace gs
