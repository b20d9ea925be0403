// Time from a context that adds one line to a 50-line order to the end of the home screen's
// repaint at 1920x1080 offscreen, beside the repaint of an empty window of the same size. Before
// each update the 50-line order is shown again and drawn, outside the timed part. Each run
// reports the median and the 99th percentile of 200 updates, and of 200 repaints of the whole
// screen with nothing changed.
#include "app/services/service_app_context.h"
#include "repaint_bench.h"
#include "support/registry/registry.h"
#include "support/timers/scheduler.h"
#include "views/home/screen_home.h"
#include "virtual_time.h"

namespace {

using namespace gs;
using namespace gs::bench;

void BM_OrderAddLineRepaint(benchmark::State& state) {
  render::benchApplication();
  // Virtual time holds the counters still: only the update and its repaint are measured.
  render::HomeStage stage(stageOptions());
  const AppContext order = orderContext(0, 50);
  const AppContext grown = orderContext(0, 51);
  ScreenHome& screen = stage.show(order);
  stage.settle();
  // The rebuild on the loop's turn, then the end-of-frame work: price cells measured and the
  // column applied.
  const auto show = [&](const AppContext& context) {
    locate<ServiceAppContext>()->setContext(context);
    QCoreApplication::sendPostedEvents();
    stage.time().advance(milliseconds(0));
  };
  std::vector<double> samples;
  for (auto _ : state) {
    samples = repaintSamples(
        "added line", screen,
        [&](int) {
          show(order);
          stage.time().advance(kFrame);  // the lines near the view follow a frame later
        },
        [&](int) { show(grown); });
  }
  reportPercentiles(state, samples);
  reportFullRepaint(state, screen);
}
BENCHMARK(BM_OrderAddLineRepaint)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_EmptyWindowRepaint(benchmark::State& state) { emptyWindowRepaint(state); }
BENCHMARK(BM_EmptyWindowRepaint)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
