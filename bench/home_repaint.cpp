// Time from a new 50-line order context to the end of the home screen's repaint at 1920x1080
// offscreen, beside the repaint of an empty window of the same size. Each run reports the
// median and the 99th percentile of 200 updates, and of 200 repaints of the whole screen with
// nothing changed.
#include "app/services/service_app_context.h"
#include "repaint_bench.h"
#include "support/registry/registry.h"
#include "views/home/screen_home.h"
#include "virtual_time.h"

namespace {

using namespace gs;
using namespace gs::bench;

void BM_HomeNewContextRepaint(benchmark::State& state) {
  render::benchApplication();
  // Virtual time holds the counters still: only the update and its repaint are measured.
  render::HomeStage stage(stageOptions());
  // Two different 50-line contexts, so that every update brings new lines.
  const std::vector<AppContext> updates = {orderContext(0, 50), orderContext(50, 100)};
  ScreenHome& screen = stage.show(updates[1]);
  stage.settle();
  std::vector<double> samples;
  for (auto _ : state) {
    samples = repaintSamples(
        "new order", screen, [](int) {},
        [&](int i) {
          locate<ServiceAppContext>()->setContext(updates[i % 2]);
          // The end-of-frame work: price cells measured, the list aligned to the common column.
          stage.time().advance(milliseconds(0));
        });
  }
  reportPercentiles(state, samples);
  reportFullRepaint(state, screen);
}
BENCHMARK(BM_HomeNewContextRepaint)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_EmptyWindowRepaint(benchmark::State& state) { emptyWindowRepaint(state); }
BENCHMARK(BM_EmptyWindowRepaint)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
