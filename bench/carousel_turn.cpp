// One frame of a carousel turn on the home screen at 1920x1080 (or GS_BENCH_SIZE): the
// promotions bar holding 8 promotion banners and 12 recommendation images of 1200x800 (local
// files served on loopback) slides to its next page. A frame is the animation step on the
// scheduler plus the repaint of the screen. Reports the median, the 99th percentile and the
// longest frame over 20 turns (target: under 16 ms), and the resident memory after the first 10
// turns and after 1000 (target: no more than 10 % above), the soak turning without timing frames.
#include "bench_application.h"
#include "bench_stage.h"
#include "fixture_image_server.h"
#include "page_turns.h"
#include "process_memory.h"
#include "views/home/screen_home.h"
#include "views/promo/widget_promo_bar.h"
#include "views/widgets/carousel/widget_carousel.h"
#include "views/widgets/carousel/widget_pager.h"
#include "virtual_time.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

using namespace gs;
using bench::turnPages;
using Clock = std::chrono::steady_clock;

constexpr int kTurns = 20;
constexpr int kEarlyTurns = 10;
constexpr int kSoakTurns = 1000;

void BM_CarouselTurnFrame(benchmark::State& state) {
  render::benchApplication();
  render::FixtureImageServer images(QStringLiteral(GS_FIXTURES_DIR "/screens/images"));
  render::HomeStage stage(bench::stageOptions());
  ScreenHome& screen = stage.show(AppContext::fromJson(render::withImagesFrom(
      bench::fixtureJson("screens/contexts/many_images.json"), images.baseUrl())));
  stage.settle();
  const WidgetPromoBar* bar = bench::childOfType<WidgetPromoBar>(screen);
  if (!bar) {
    state.SkipWithError("the context shows no promotions bar");
    return;
  }
  const WidgetPager& pager = *bar->carousel()->pager();
  std::vector<double> frames;
  double earlyMb = 0;
  for (auto _ : state) {
    frames.clear();
    const auto timedFrame = [&](Clock::time_point started) {
      screen.repaint();
      frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
    };
    const auto afterTurn = [&](int turn) {
      stage.waitForImages();
      if (turn == kEarlyTurns) earlyMb = render::residentMb();
    };
    if (!turnPages(stage, pager, kTurns, timedFrame, afterTurn)) {
      state.SkipWithError("the promotions bar stopped turning");
      return;
    }
  }
  // The soak draws each page once it has come to rest, with its pictures.
  const bool soaked = turnPages(
      stage, pager, kSoakTurns - kTurns, [](Clock::time_point) {},
      [&](int) {
        stage.waitForImages();
        screen.repaint();
      });
  if (!soaked) {
    state.SkipWithError("the promotions bar stopped turning");
    return;
  }
  const double soakMb = render::residentMb();
  std::sort(frames.begin(), frames.end());
  state.counters["frames"] = static_cast<double>(frames.size());
  state.counters["median_ms"] = frames[frames.size() / 2];
  state.counters["p99_ms"] = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
  state.counters["max_ms"] = frames.back();
  state.counters["rss_10_turns_mb"] = earlyMb;
  state.counters["rss_1000_turns_mb"] = soakMb;
  state.counters["rss_growth_pct"] = earlyMb > 0 ? (soakMb / earlyMb - 1) * 100 : 0;
}
BENCHMARK(BM_CarouselTurnFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
