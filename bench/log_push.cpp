// Building the body of one push of a full log queue (1001 events) for the log service: its
// size and the time to make it.
#include "app/services/service_log_sender.h"
#include "bench_application.h"

#include <benchmark/benchmark.h>

namespace {

using namespace gs;

// Lines of the lengths the display writes most: request and response logs, a context applied,
// short service lines.
const QStringList kSamples{
    QStringLiteral(
        "Request => [PUT https://terminals.example.invalid/api/v1/terminals/"
        "7c1f3a52-90d4-4b8e-a3f1-5d2b9e6c0a17/components/guest-screen-app/connect] "
        "headers[{content-type: application/json, Authorization: ***}] data[{\"attributes\":"
        "[{\"key\":\"device_name\",\"value\":\"POS-7 guest screen\"}]}]"),
    QStringLiteral(
        "Request <= [PUT https://terminals.example.invalid/api/v1/terminals/"
        "7c1f3a52-90d4-4b8e-a3f1-5d2b9e6c0a17/components/guest-screen-app/connect] "
        "code[200] headers[content-type: application/json; content-length: 412] "
        "data[{\"id\":\"conn-1\",\"number\":1,\"rabbit_mq_config\":{\"password\":\"***\"}}]"),
    QStringLiteral(
        "[ServiceRabbit.onMessage] Применяем app context createdAt[2026-01-15T12:00:00Z] "
        "currentIikoScreen[OrderEditScreen] orderOpened[true] orderId[order-42] "
        "orderNumber[42]"),
    QStringLiteral("[ServiceConnectionHealth.markMessage] сообщение получено"),
};

ServiceLogSender::Batch fullQueue() {
  ServiceLogSender::Batch batch;
  const qint64 start = 1'768'478'400'000'000;  // 2026-01-15 12:00 UTC, in microseconds
  for (std::size_t i = 0; i < ServiceLogSender::kMaxQueued; ++i) {
    batch.push_back(std::make_shared<const LogEvent>(
        LogEvent{LogLevel::Info, kSamples[qsizetype(i % kSamples.size())], std::nullopt,
                 start + qint64(i) * 250'000}));
  }
  return batch;
}

void BM_PushBodyOfAFullQueue(benchmark::State& state) {
  render::benchApplication();  // the sender owns a network client
  const ServiceLogSender sender;
  const ServiceLogSender::Batch batch = fullQueue();
  qsizetype size = 0;
  for (auto _ : state) {
    const QByteArray body = sender.pushBody(batch);
    size = body.size();
    benchmark::DoNotOptimize(body.constData());
  }
  state.counters["body_bytes"] = static_cast<double>(size);
  state.counters["events"] = static_cast<double>(batch.size());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(size));
}
BENCHMARK(BM_PushBodyOfAFullQueue)->Unit(benchmark::kMicrosecond);

}  // namespace
