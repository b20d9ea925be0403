// Soak of the broker link: the POS side publishes order contexts at 20 per second for
// GS_SOAK_MINUTES (default 30) while a broker fault strikes every GS_SOAK_FAULT_SECONDS (default
// 120), in turn: all connections closed, the display's queue deleted, the broker application
// stopped for 10 s (GS_SOAK_FAULTS=delete_queue,... keeps only the kinds named). Figures:
// resident memory after the first minute and at the end, the recovery time after each fault,
// and whether every context published after a recovery was applied to the screen.
//
// Needs a running broker, whose GS_BROKER_* lines (GS_BROKER_NODE included) are read from the
// environment:
//   set -a; eval "$(GS_BROKER_DIR=/tmp/gs-soak-broker scripts/broker start)"; set +a
//   GS_SOAK_MINUTES=30 nice -n 10 scripts/bench link_soak
// GS_BENCH_APP_LOG=1 adds the application log to standard error.
#include "bench_application.h"
#include "broker_display.h"
#include "app/services/event_app_context_changed.h"
#include "support/events/tools_event_bus.h"

#include <QProcess>
#include <QTime>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace gs;
using namespace gs::bench;

constexpr milliseconds kPace = 50ms;  // 20 contexts per second
constexpr milliseconds kStoppedFor = 10s;
constexpr milliseconds kRecoveryLimit = 110s;
constexpr milliseconds kSettle = 3s;

milliseconds minutesFromEnvironment(const char* name, int fallback) {
  const int value = qEnvironmentVariableIntValue(name);
  return std::chrono::minutes(value > 0 ? value : fallback);
}

milliseconds secondsFromEnvironment(const char* name, int fallback) {
  const int value = qEnvironmentVariableIntValue(name);
  return std::chrono::seconds(value > 0 ? value : fallback);
}

// One broker fault, run with rabbitmqctl on the soak's own node.
struct Fault {
  const char* name;
  std::function<void()> strike;
};

bool rabbitmqctl(const QStringList& arguments) {
  QProcess ctl;
  ctl.setProcessChannelMode(QProcess::MergedChannels);
  ctl.start(QStringLiteral("rabbitmqctl"),
            QStringList{"-q", "-n", qEnvironmentVariable("GS_BROKER_NODE")} + arguments);
  const bool done = ctl.waitForFinished(120000) && ctl.exitCode() == 0;
  if (!done) std::fprintf(stderr, "rabbitmqctl %s failed: %s\n", qPrintable(arguments.join(' ')),
                          ctl.readAll().constData());
  return done;
}

std::vector<Fault> allFaults(const QString& queue) {
  const QString vhost = qEnvironmentVariable("GS_BROKER_VHOST");
  return {
      {"close_all_connections",
       [vhost] { rabbitmqctl({"close_all_connections", "-p", vhost, "soak fault"}); }},
      {"delete_queue", [vhost, queue] { rabbitmqctl({"delete_queue", "-p", vhost, queue}); }},
      {"stop_app",
       [] {
         rabbitmqctl({"stop_app"});
         std::this_thread::sleep_for(kStoppedFor);
         rabbitmqctl({"start_app"});
       }},
  };
}

// The faults named in GS_SOAK_FAULTS (a comma-separated list), or all of them.
std::vector<Fault> faults(const QString& queue) {
  std::vector<Fault> kinds = allFaults(queue);
  const QStringList chosen = qEnvironmentVariable("GS_SOAK_FAULTS").split(',', Qt::SkipEmptyParts);
  if (chosen.isEmpty()) return kinds;
  std::erase_if(kinds,
                [&](const Fault& fault) { return !chosen.contains(QLatin1String(fault.name)); });
  return kinds;
}

// Which contexts were published (and when) and which the display applied.
class Ledger {
 public:
  explicit Ledger(size_t capacity) : publishedAt_(capacity), applied_(capacity) {}

  size_t capacity() const { return publishedAt_.size(); }
  void markPublished(size_t index) {
    publishedAt_[index] = SteadyClock::now().time_since_epoch().count();
    published_ = index + 1;
  }
  void markApplied(size_t index) {
    if (index < applied_.size()) applied_[index] = true;
  }
  size_t published() const { return published_; }
  // Contexts published in [from, to) that the display never applied.
  std::vector<size_t> missing(SteadyClock::time_point from, SteadyClock::time_point to) const {
    std::vector<size_t> indexes;
    for (size_t i = 0; i < published_; ++i) {
      const auto at = publishedAt_[i].load();
      if (at == 0 || applied_[i]) continue;
      const SteadyClock::time_point when{SteadyClock::duration(at)};
      if (when >= from && when < to) indexes.push_back(i);
    }
    return indexes;
  }

 private:
  std::vector<std::atomic<SteadyClock::rep>> publishedAt_;  // 0: the publish failed
  std::vector<bool> applied_;                               // UI thread only
  std::atomic<size_t> published_{0};
};

// When each fault struck and was over (its command returned), and when the display lost its
// consumer and was consuming again, read on the UI thread.
struct Recovery {
  const char* fault;
  SteadyClock::time_point struck;
  std::optional<SteadyClock::time_point> over;
  std::optional<SteadyClock::time_point> lost;
  std::optional<SteadyClock::time_point> back;
};

// What the faults of one kind came to.
struct KindFigures {
  std::vector<double> recoveryMs;
  int kept = 0;
  int failed = 0;

  int faults() const { return static_cast<int>(recoveryMs.size()) + kept + failed; }
  QString text() const {
    std::vector<double> sorted = recoveryMs;
    std::sort(sorted.begin(), sorted.end());
    const QString times = sorted.empty() ? QStringLiteral("-")
                                         : QStringLiteral("min %1 / median %2 / max %3 ms")
                                               .arg(sorted.front(), 0, 'f', 0)
                                               .arg(sorted[sorted.size() / 2], 0, 'f', 0)
                                               .arg(sorted.back(), 0, 'f', 0);
    return QStringLiteral("%1 faults, consuming again after %2; consumer kept %3, failed %4")
        .arg(faults())
        .arg(times)
        .arg(kept)
        .arg(failed);
  }
};

// Judges one fault, prints its line and adds it to the figures of its kind. Answers how many
// contexts published after the display was consuming again (or, when it never lost its
// consumer, after the fault was over) it did not show.
size_t judge(const Recovery& r, SteadyClock::time_point next, const Ledger& ledger,
             KindFigures& figures) {
  if (!r.lost) {
    // RabbitMQ moves the consumer of a deleted queue onto a queue of the same name declared
    // again meanwhile (here by the POS side's next publish) and then sends no basic.cancel: the
    // display keeps its stream, which is right as long as it shows what follows.
    const auto missing = ledger.missing(r.over.value_or(next), next);
    ++figures.kept;
    std::printf("%-22s consumer kept by the broker, no loss seen; missed after the fault: %zu\n",
                r.fault, missing.size());
    return missing.size();
  }
  if (!r.back) {
    ++figures.failed;
    std::printf("%s: the display lost its consumer and did not come back\n", r.fault);
    return 0;
  }
  const double ms = msBetween(r.struck, *r.back);
  figures.recoveryMs.push_back(ms);
  const auto missing = ledger.missing(*r.back, next);
  std::printf("%-22s consuming again after %6.0f ms; missed after recovery: %zu\n", r.fault, ms,
              missing.size());
  return missing.size();
}

void BM_LinkSoak(benchmark::State& state) {
  render::benchApplication();
  const auto broker = brokerFromEnvironment();
  if (!broker || qEnvironmentVariableIsEmpty("GS_BROKER_NODE")) {
    state.SkipWithError("no broker: run `set -a; eval \"$(scripts/broker start)\"; set +a` first");
    return;
  }
  const milliseconds duration = minutesFromEnvironment("GS_SOAK_MINUTES", 30);
  const milliseconds faultPeriod = secondsFromEnvironment("GS_SOAK_FAULT_SECONDS", 120);
  const milliseconds baselineAt = std::min<milliseconds>(1min, duration / 2);
  Display display(*broker);
  if (!pumpUntil([&] { return display.ready(); }, 120s)) {
    state.SkipWithError("the display did not connect to the broker");
    return;
  }
  const QString displayId = locate<ServiceTerminals>()->terminalId();
  const QString queue = sim::displayQueue(displayId);
  const std::vector<Fault> kinds = faults(queue);
  if (kinds.empty()) {
    state.SkipWithError(
        "GS_SOAK_FAULTS names no fault of: close_all_connections, delete_queue, stop_app");
    return;
  }
  Ledger ledger(static_cast<size_t>(duration / kPace) + 100);
  ScopedSubscription applied(locate<ToolsEventBus>()->subscribe<EventAppContextChanged>(
      [&](const EventAppContextChanged&) {
        const auto& context = locate<ServiceAppContext>()->payload();
        if (context && context->order()) ledger.markApplied(context->order()->id().toULongLong());
      }));

  for (auto _ : state) {
    const auto started = SteadyClock::now();
    const auto ends = started + duration;
    std::atomic<bool> stop{false};
    std::thread publisher([&] {
      sim::SimPublisher pos(*broker);
      for (size_t i = 0; i < ledger.capacity() && !stop; ++i) {
        std::this_thread::sleep_until(started + kPace * i);
        if (SteadyClock::now() >= ends) break;
        QString error;
        const QByteArray body = sim::contextEnvelope(displayId, orderContext(static_cast<int>(i)));
        if (pos.publish(queue, body, &error)) ledger.markPublished(i);
      }
    });
    std::mutex recoveriesMutex;
    std::vector<Recovery> recoveries;
    std::thread injector([&] {
      for (int n = 1; !stop; ++n) {
        const auto at = started + faultPeriod * n;
        if (at + kRecoveryLimit > ends) break;
        while (!stop && SteadyClock::now() < at) std::this_thread::sleep_for(100ms);
        if (stop) break;
        const Fault& fault = kinds[static_cast<size_t>(n - 1) % kinds.size()];
        {
          std::lock_guard lock(recoveriesMutex);
          recoveries.push_back(
              {fault.name, SteadyClock::now(), std::nullopt, std::nullopt, std::nullopt});
        }
        std::printf("fault %d: %s at %.0f s (%s)\n", n, fault.name,
                    msBetween(started, SteadyClock::now()) / 1000,
                    qPrintable(QTime::currentTime().toString(Qt::ISODateWithMs)));
        std::fflush(stdout);
        fault.strike();
        std::lock_guard lock(recoveriesMutex);
        recoveries.back().over = SteadyClock::now();
      }
    });
    double rssBaselineMb = 0;
    const auto watch = [&] {
      const auto now = SteadyClock::now();
      if (rssBaselineMb == 0 && now >= started + baselineAt) rssBaselineMb = residentMb();
      std::lock_guard lock(recoveriesMutex);
      if (recoveries.empty()) return;
      Recovery& last = recoveries.back();
      const bool connected = locate<ServiceRabbit>()->isConnected();
      if (!last.lost && !connected) last.lost = now;
      if (last.lost && !last.back && connected) last.back = now;
    };
    pumpUntil([&] { return SteadyClock::now() >= ends; }, duration + 1min, watch);
    stop = true;
    publisher.join();
    injector.join();
    pumpUntil([] { return false; }, kSettle);
    const double rssEndMb = residentMb();

    size_t missedAfterRecovery = 0;
    std::map<QString, KindFigures> figures;
    for (size_t k = 0; k < recoveries.size(); ++k) {
      const Recovery& r = recoveries[k];
      const auto next = k + 1 < recoveries.size() ? recoveries[k + 1].struck : ends;
      missedAfterRecovery += judge(r, next, ledger, figures[QLatin1String(r.fault)]);
    }
    int recovered = 0;
    int kept = 0;
    double slowestMs = 0;
    for (const auto& [kind, kindFigures] : figures) {
      std::printf("%-22s %s\n", qPrintable(kind), qPrintable(kindFigures.text()));
      recovered += static_cast<int>(kindFigures.recoveryMs.size());
      kept += kindFigures.kept;
      for (const double ms : kindFigures.recoveryMs) slowestMs = std::max(slowestMs, ms);
    }
    const auto missingBeforeFirst =
        ledger.missing(started, recoveries.empty() ? ends : recoveries.front().struck);
    const double growth = rssBaselineMb > 0 ? (rssEndMb / rssBaselineMb - 1) * 100 : 0;
    std::printf(
        "published %zu contexts in %.0f min; faults %zu, recovered %d, consumer kept %d, slowest "
        "%.0f ms\n",
        ledger.published(), duration.count() / 60000.0, recoveries.size(), recovered, kept,
        slowestMs);
    std::printf("missed before the first fault: %zu, after recoveries: %zu\n", missingBeforeFirst.size(),
                missedAfterRecovery);
    std::printf("RSS after the first minute %.1f MB, at the end %.1f MB (%+.1f %%)\n", rssBaselineMb, rssEndMb,
                growth);
    state.counters["published"] = static_cast<double>(ledger.published());
    state.counters["faults"] = static_cast<double>(recoveries.size());
    state.counters["recovered"] = recovered;
    state.counters["consumer_kept"] = kept;
    state.counters["slowest_recovery_ms"] = slowestMs;
    state.counters["missed_after_recovery"] = static_cast<double>(missedAfterRecovery + missingBeforeFirst.size());
    state.counters["rss_1min_mb"] = rssBaselineMb;
    state.counters["rss_end_mb"] = rssEndMb;
    state.counters["rss_growth_pct"] = growth;
    if (missedAfterRecovery + missingBeforeFirst.size() > 0 ||
        recovered + kept != static_cast<int>(recoveries.size()) || std::abs(growth) > 10) {
      state.SkipWithError("the soak failed: see the lines above");
    }
  }
}
BENCHMARK(BM_LinkSoak)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
