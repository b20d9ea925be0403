// Time from a new 50-line order context to the end of the home screen's repaint at 1920x1080
// offscreen, beside the repaint of an empty window of the same size. Each run reports the
// median and the 99th percentile of 200 updates.
#include "app/services/service_app_context.h"
#include "bench_application.h"
#include "home_stage.h"
#include "support/registry/registry.h"
#include "virtual_time.h"
#include "views/home/screen_home.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>

namespace {

using namespace gs;
using Clock = std::chrono::steady_clock;

constexpr int kUpdates = 200;
constexpr QSize kScreen(1920, 1080);

// Two different 50-line contexts, so that every update brings new lines.
std::vector<AppContext> contexts() {
  std::ifstream file(GS_FIXTURES_DIR "/contexts/order_100_lines.json");
  std::stringstream content;
  content << file.rdbuf();
  Json json = Json::parse(content.str());
  Json& items = json["order"]["orderItems"];
  Json first = json;
  Json second = json;
  first["order"]["orderItems"] = Json(items.begin(), items.begin() + 50);
  second["order"]["orderItems"] = Json(items.begin() + 50, items.begin() + 100);
  first["greetingPromoImages"] = second["greetingPromoImages"] = Json::array();
  return {AppContext::fromJson(first), AppContext::fromJson(second)};
}

void report(benchmark::State& state, std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  state.counters["median_ms"] = samples[samples.size() / 2];
  state.counters["p99_ms"] = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
}

// Runs `update` then repaints `window` synchronously, kUpdates times; milliseconds each.
template <class Update>
std::vector<double> measure(QWidget& window, Update update) {
  std::vector<double> samples;
  for (int i = 0; i < kUpdates; ++i) {
    const auto started = Clock::now();
    update(i);
    QCoreApplication::sendPostedEvents();  // the rebuild and the layouts it asks for
    window.repaint();
    samples.push_back(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
  }
  return samples;
}

void BM_HomeNewContextRepaint(benchmark::State& state) {
  render::benchApplication();
  render::StageOptions options;
  options.size = kScreen;
  options.assetsDir = QStringLiteral(GS_FIXTURES_DIR "/../../assets");
  // Virtual time holds the counters still: only the update and its repaint are measured.
  render::HomeStage stage(options);
  const std::vector<AppContext> updates = contexts();
  ScreenHome& screen = stage.show(updates[1]);
  stage.settle();
  std::vector<double> samples;
  for (auto _ : state) {
    samples = measure(screen, [&](int i) {
      locate<ServiceAppContext>()->setContext(updates[i % 2]);
      // The end-of-frame work: price cells measured, the list aligned to the common column.
      stage.time().advance(milliseconds(0));
    });
  }
  report(state, samples);
}
BENCHMARK(BM_HomeNewContextRepaint)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_EmptyWindowRepaint(benchmark::State& state) {
  render::benchApplication();
  QWidget window;
  window.resize(kScreen);
  window.show();
  QCoreApplication::processEvents();
  std::vector<double> samples;
  for (auto _ : state) samples = measure(window, [&](int) { window.update(); });
  report(state, samples);
}
BENCHMARK(BM_EmptyWindowRepaint)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
