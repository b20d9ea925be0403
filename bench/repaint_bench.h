#pragma once

// What the repaint benchmarks share: the stage at 1920x1080 (or GS_BENCH_SIZE) offscreen, order contexts cut from
// the 100-line fixture, the time from an update to the end of the repaint it causes, its median
// and 99th percentile, and the repaint of an empty window of the same size as the floor of a run.
// The repaint is the one a frame of the window system asks for: what the update made dirty.
// Under callgrind (scripts/bench-instructions) only the timed parts are counted, and each run of
// updates is dumped under its name and count.
#include "app/models/app_context.h"
#include "bench_application.h"
#include "bench_stage.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace gs::bench {

inline constexpr int kUpdates = 200;

// The 100-line fixture's context with its lines from `first` up to `end`, without greeting
// images.
inline Json orderJson(int first, int end) {
  Json json = fixtureJson("contexts/order_100_lines.json");
  Json& items = json["order"]["orderItems"];
  items = Json(items.begin() + first, items.begin() + end);
  json["greetingPromoImages"] = Json::array();
  return json;
}

inline AppContext orderContext(int first, int end) {
  return AppContext::fromJson(orderJson(first, end));
}

// Paints what is dirty in the window of `widget` now, as the next frame of the window system
// would.
inline void paintFrame(QWidget& widget) {
  QEvent frame(QEvent::UpdateRequest);
  QCoreApplication::sendEvent(widget.window(), &frame);
}

// Under callgrind, writes what was counted since the last dump as "<name>/<count>" and starts
// counting afresh; nothing otherwise.
inline void dumpInstructions(std::string_view name, int count) {
  const std::string label = std::string(name) + '/' + std::to_string(count);
  CALLGRIND_DUMP_STATS_AT(label.c_str());
}

// kUpdates times: `prepare(i)`, not timed, then `update(i)` and the repaint of `window` it
// causes; milliseconds each. `name` labels the instruction counts.
template <class Prepare, class Update>
std::vector<double> repaintSamples(std::string_view name, QWidget& window, Prepare prepare,
                                   Update update) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> samples;
  for (int i = 0; i < kUpdates; ++i) {
    prepare(i);
    paintFrame(window);  // nothing of the preparation is left to paint in the timed part
    const auto started = Clock::now();
    CALLGRIND_TOGGLE_COLLECT;
    update(i);
    QCoreApplication::sendPostedEvents();  // the rebuild and the layouts it asks for
    paintFrame(window);
    CALLGRIND_TOGGLE_COLLECT;
    samples.push_back(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
  }
  dumpInstructions(name, kUpdates);
  return samples;
}

// Counters `<prefix>median_ms` and `<prefix>p99_ms`.
inline void reportPercentiles(benchmark::State& state, std::vector<double> samples,
                              const std::string& prefix = {}) {
  std::sort(samples.begin(), samples.end());
  state.counters[prefix + "median_ms"] = samples[samples.size() / 2];
  state.counters[prefix + "p99_ms"] =
      samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
}

// Marks `widget` and everything in it dirty: an update of a widget alone leaves out the opaque
// children that cover it. Innermost first: Qt paints an opaque widget marked before its children
// on its own and then the children again with the window, so each part would be drawn twice.
inline void updateAll(QWidget& widget) {
  const QList<QWidget*> children = widget.findChildren<QWidget*>();
  for (auto it = children.rbegin(); it != children.rend(); ++it) (*it)->update();
  widget.update();
}

// The repaint of the whole of `window` with nothing changed: what a frame costs that repaints
// everything, as counters `full_median_ms` and `full_p99_ms`.
inline void reportFullRepaint(benchmark::State& state, QWidget& window) {
  reportPercentiles(state,
                    repaintSamples(
                        "whole screen", window, [](int) {}, [&](int) { updateAll(window); }),
                    "full_");
}

inline void emptyWindowRepaint(benchmark::State& state) {
  render::benchApplication();
  QWidget window;
  window.resize(screenSize());
  window.show();
  QCoreApplication::processEvents();
  std::vector<double> samples;
  for (auto _ : state) {
    samples = repaintSamples(
        "empty window", window, [](int) {}, [&](int) { window.update(); });
  }
  reportPercentiles(state, samples);
}

}  // namespace gs::bench
