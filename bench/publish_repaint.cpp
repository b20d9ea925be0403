// Publish-to-repaint against a real broker: the POS side publishes order contexts to the
// display's queue, the display (its own services and home screen, 1024x768 or GS_BENCH_SIZE,
// offscreen) consumes and repaints them. Figures: latency from publish to the end of the first
// repaint that shows the context, at 10 contexts per second (p50, p99); a burst of 1000 at full
// speed (time until the last is on screen) with the resident memory before, at peak and after it.
//
// Needs a running broker, whose GS_BROKER_* lines are read from the environment:
//   set -a; eval "$(scripts/broker start)"; set +a; scripts/bench publish_repaint
#include "app/services/service_app_context.h"
#include "app/services/service_payloads.h"
#include "app/services/service_rabbit.h"
#include "app/services/service_terminals.h"
#include "bench_application.h"
#include "broker_display.h"
#include "home_env.h"
#include "sim_backend.h"
#include "sim_envelope.h"
#include "sim_publisher.h"
#include "support/logger/logger.h"
#include "support/platform/paths.h"
#include "support/registry/registry.h"
#include "support/settings/settings.h"
#include "views/home/screen_home.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

using namespace gs;
using namespace gs::bench;
constexpr int kPaced = 500;
constexpr milliseconds kPace = 100ms;
constexpr int kBurst = 1000;
constexpr int kBursts = 2;
// Longer than the home screen's animations, so memory is read after they have ended.
constexpr milliseconds kSettle = 3s;
constexpr milliseconds kShowLimit = 30s;

// Publish time and first repaint of every context, by index (the context's order id).
class Timeline {
 public:
  explicit Timeline(int count) : published_(count), shown_(count) {}

  void markPublished(int index) { published_[index] = SteadyClock::now().time_since_epoch().count(); }
  // The context on screen now is shown; contexts before it that never were are overtaken.
  void markRepainted() {
    const auto& context = locate<ServiceAppContext>()->payload();
    if (!context || !context->order()) return;
    const int index = context->order()->id().toInt();
    if (index < 0 || index >= static_cast<int>(shown_.size()) || shown_[index]) return;
    shown_[index] = SteadyClock::now();
  }
  bool isShown(int index) const { return shown_[index].has_value(); }
  SteadyClock::time_point publishedAt(int index) const {
    return SteadyClock::time_point(SteadyClock::duration(published_[index].load()));
  }
  // Publish-to-repaint latencies (ms) of the shown contexts in [from, to).
  std::vector<double> latencies(int from, int to) const {
    std::vector<double> samples;
    for (int i = from; i < to; ++i) {
      if (shown_[i]) samples.push_back(msBetween(publishedAt(i), *shown_[i]));
    }
    return samples;
  }
  SteadyClock::time_point shownAt(int index) const { return *shown_[index]; }

 private:
  std::vector<std::atomic<SteadyClock::rep>> published_;
  std::vector<std::optional<SteadyClock::time_point>> shown_;
};

// Publishes `messages` (the contexts from index `from` on) from a thread of its own, `pace`
// apart (none: at full speed).
std::thread publishInBackground(sim::BrokerAddress broker, QString queue, std::vector<QByteArray> messages,
                                int from, milliseconds pace, Timeline& timeline) {
  return std::thread([broker = std::move(broker), queue = std::move(queue), messages = std::move(messages),
                      from, pace, &timeline] {
    sim::SimPublisher publisher(broker);
    const auto started = SteadyClock::now();
    for (size_t i = 0; i < messages.size(); ++i) {
      std::this_thread::sleep_until(started + pace * i);
      QString error;
      timeline.markPublished(from + static_cast<int>(i));
      if (!publisher.publish(queue, messages[i], &error)) {
        std::fprintf(stderr, "publish %zu failed: %s\n", i, qPrintable(error));
      }
    }
  });
}

double percentile(std::vector<double> samples, double fraction) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  return samples[std::min(samples.size() - 1, static_cast<size_t>(samples.size() * fraction))];
}

std::vector<QByteArray> envelopes(int from, int count) {
  const QString displayId = locate<ServiceTerminals>()->terminalId();
  std::vector<QByteArray> messages;
  for (int i = from; i < from + count; ++i) messages.push_back(sim::contextEnvelope(displayId, orderContext(i)));
  return messages;
}

struct Burst {
  double lastShownMs = -1;  // -1: the last context never reached the screen
  double rssBeforeMb = 0;
  double rssPeakMb = 0;
  double rssAfterMb = 0;
};

// Publishes kBurst contexts from `first` at full speed; times the last one onto the screen and
// reads the resident memory before, during and after (once the screen has settled).
Burst runBurst(const sim::BrokerAddress& broker, const QString& queue, int first, Timeline& timeline) {
  Burst burst;
  burst.rssBeforeMb = burst.rssPeakMb = residentMb();
  const auto samplePeak = [&] { burst.rssPeakMb = std::max(burst.rssPeakMb, residentMb()); };
  std::thread publisher = publishInBackground(broker, queue, envelopes(first, kBurst), first, 0ms, timeline);
  const int last = first + kBurst - 1;
  const bool shown = pumpUntil([&] { return timeline.isShown(last); }, kShowLimit, samplePeak);
  publisher.join();
  pumpUntil([] { return false; }, kSettle, samplePeak);
  burst.rssAfterMb = residentMb();
  if (shown) burst.lastShownMs = msBetween(timeline.publishedAt(first), timeline.shownAt(last));
  std::printf("burst of %d: last on screen after %.0f ms; RSS %.1f MB before, %.1f MB peak, %.1f MB after\n",
              kBurst, burst.lastShownMs, burst.rssBeforeMb, burst.rssPeakMb, burst.rssAfterMb);
  return burst;
}

void BM_PublishToRepaint(benchmark::State& state) {
  render::benchApplication();
  const auto broker = brokerFromEnvironment();
  if (!broker) {
    state.SkipWithError("no broker: run `set -a; eval \"$(scripts/broker start)\"; set +a` first");
    return;
  }
  gs::bench::Display display(*broker);
  Timeline timeline(kPaced + kBursts * kBurst);
  display.screen->onRepainted = [&] { timeline.markRepainted(); };
  if (!pumpUntil([&] { return display.ready(); }, 120s)) {
    state.SkipWithError("the display did not connect to the broker");
    return;
  }
  const QString queue = sim::displayQueue(locate<ServiceTerminals>()->terminalId());
  for (auto _ : state) {
    std::thread paced = publishInBackground(*broker, queue, envelopes(0, kPaced), 0, kPace, timeline);
    pumpUntil([&] { return timeline.isShown(kPaced - 1); }, kPace * kPaced + kShowLimit);
    paced.join();
    pumpUntil([] { return false; }, kSettle);
    const std::vector<double> pacedMs = timeline.latencies(0, kPaced);
    std::printf("paced: %zu of %d contexts shown, publish-to-repaint p50 %.1f ms, p99 %.1f ms\n", pacedMs.size(),
                kPaced, percentile(pacedMs, 0.50), percentile(pacedMs, 0.99));
    state.counters["paced_shown"] = static_cast<double>(pacedMs.size());
    state.counters["p50_ms"] = percentile(pacedMs, 0.50);
    state.counters["p99_ms"] = percentile(pacedMs, 0.99);

    // A second burst tells memory that keeps growing from a high-water mark.
    std::vector<Burst> bursts;
    for (int i = 0; i < kBursts; ++i) bursts.push_back(runBurst(*broker, queue, kPaced + i * kBurst, timeline));
    state.counters["burst_ms"] = bursts.front().lastShownMs;
    state.counters["rss_before_mb"] = bursts.front().rssBeforeMb;
    state.counters["rss_peak_mb"] = bursts.front().rssPeakMb;
    state.counters["rss_after_mb"] = bursts.front().rssAfterMb;
    state.counters["rss_after_second_mb"] = bursts.back().rssAfterMb;
  }
}
BENCHMARK(BM_PublishToRepaint)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
