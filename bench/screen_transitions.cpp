// The frames of the changes that cover the whole home screen at 1920x1080 (or GS_BENCH_SIZE),
// beside the repaint of an empty window of the same size:
//   slideshow turn      the greeting slideshow of three photographs (local files served on
//                       loopback) slides to its next page; every frame of 20 turns;
//   payment overlay     an open 50-line order goes to payment: the frame that shows the overlay
//                       and the frames of what moves on it over the next 2 s; 5 times;
//   slideshow to order  the slideshow gives way to an open 50-line order, likewise.
// A frame is a step of virtual time (or the new context) plus the repaint it causes; frames
// that paint nothing are left out. Each reports the median, the 99th percentile and the longest
// frame, and the same of the first frame of each change (`show_`).
#include "app/services/service_app_context.h"
#include "fixture_image_server.h"
#include "page_turns.h"
#include "repaint_bench.h"
#include "support/registry/registry.h"
#include "views/home/screen_home.h"
#include "views/idle/widget_idle.h"
#include "views/widgets/carousel/widget_carousel.h"

namespace {

using namespace gs;
using namespace gs::bench;
using Clock = std::chrono::steady_clock;

constexpr int kTurns = 20;
constexpr int kChanges = 5;
// Longer than the counters that run after a change (2 s).
constexpr milliseconds kAfterChange{2100};

Json payingJson() {
  Json json = orderJson(0, 50);
  json["currentIikoScreen"] = "OrderPayScreen";
  return json;
}

// Counts the widgets painted while it lives.
class PaintCount : public QObject {
 public:
  PaintCount() { QCoreApplication::instance()->installEventFilter(this); }
  ~PaintCount() override { QCoreApplication::instance()->removeEventFilter(this); }
  int count() const { return count_; }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++count_;
    return false;
  }

 private:
  int count_ = 0;
};

double msSince(Clock::time_point started) {
  return std::chrono::duration<double, std::milli>(Clock::now() - started).count();
}

// Times `step` and the repaint of the window it causes; none when nothing was painted.
template <class Step>
std::optional<double> timedFrame(QWidget& window, Step step) {
  const PaintCount painted;
  const auto started = Clock::now();
  step();
  QCoreApplication::sendPostedEvents();
  paintFrame(window);
  const double ms = msSince(started);
  return painted.count() > 0 ? std::optional(ms) : std::nullopt;
}

// Counters `<prefix>median_ms`, `<prefix>p99_ms` and `<prefix>max_ms`.
void reportFrames(benchmark::State& state, const std::vector<double>& frames,
                  const std::string& prefix = {}) {
  if (frames.empty()) {
    state.SkipWithError("no frame painted");
    return;
  }
  reportPercentiles(state, frames, prefix);
  state.counters[prefix + "max_ms"] = *std::max_element(frames.begin(), frames.end());
}

// Runs kAfterChange of frames, untimed: what moves after a change comes to rest.
void runFrames(render::HomeStage& stage, QWidget& window) {
  for (milliseconds passed{0}; passed < kAfterChange; passed += kFrame) {
    stage.time().advance(kFrame);
    paintFrame(window);
  }
}

// kChanges times, on an application that is already made: `from` shown and come to rest,
// untimed; then `to` made current, its first frame and the frames that follow it for
// kAfterChange.
void reportChange(benchmark::State& state, const AppContext& from, const AppContext& to) {
  render::HomeStage stage(stageOptions());
  ScreenHome& screen = stage.show(from);
  std::vector<double> shows;
  std::vector<double> frames;
  for (auto _ : state) {
    for (int i = 0; i < kChanges; ++i) {
      stage.show(from);
      stage.waitForImages();
      runFrames(stage, screen);
      const auto show = timedFrame(screen, [&] {
        locate<ServiceAppContext>()->setContext(to);
        QCoreApplication::sendPostedEvents();
        stage.time().advance(milliseconds(0));
      });
      if (show) shows.push_back(*show);
      for (milliseconds passed{0}; passed < kAfterChange; passed += kFrame) {
        if (const auto frame = timedFrame(screen, [&] { stage.time().advance(kFrame); })) {
          frames.push_back(*frame);
        }
      }
      if (show) frames.push_back(*show);
    }
  }
  reportFrames(state, frames);
  reportFrames(state, shows, "show_");
}

AppContext slideshow(const render::FixtureImageServer& images) {
  return AppContext::fromJson(render::withImagesFrom(fixtureJson("screens/contexts/idle.json"), images.baseUrl()));
}

void BM_SlideshowTurnFrame(benchmark::State& state) {
  render::benchApplication();
  render::FixtureImageServer images(QStringLiteral(GS_FIXTURES_DIR "/screens/images"));
  render::HomeStage stage(stageOptions());
  ScreenHome& screen = stage.show(slideshow(images));
  stage.settle();
  const WidgetIdle* idle = childOfType<WidgetIdle>(screen);
  if (!idle) {
    state.SkipWithError("the context shows no slideshow");
    return;
  }
  std::vector<double> frames;
  for (auto _ : state) {
    const bool turned = turnPages(
        stage, *idle->carousel()->pager(), kTurns,
        [&](Clock::time_point started) {
          paintFrame(screen);
          frames.push_back(msSince(started));
        },
        [&](int) { stage.waitForImages(); });
    if (!turned) {
      state.SkipWithError("the slideshow stopped turning");
      return;
    }
  }
  reportFrames(state, frames);
}
BENCHMARK(BM_SlideshowTurnFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PaymentOverlayFrames(benchmark::State& state) {
  render::benchApplication();
  reportChange(state, AppContext::fromJson(orderJson(0, 50)), AppContext::fromJson(payingJson()));
}
BENCHMARK(BM_PaymentOverlayFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SlideshowToOrderFrames(benchmark::State& state) {
  render::benchApplication();
  render::FixtureImageServer images(QStringLiteral(GS_FIXTURES_DIR "/screens/images"));
  reportChange(state, slideshow(images), AppContext::fromJson(orderJson(0, 50)));
}
BENCHMARK(BM_SlideshowToOrderFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_EmptyWindowRepaint(benchmark::State& state) { emptyWindowRepaint(state); }
BENCHMARK(BM_EmptyWindowRepaint)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
