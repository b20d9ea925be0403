#pragma once

// Turning the pages of a pager frame by frame on the stage's virtual time: shared by the
// benchmarks of the promotions carousel and of the greeting slideshow.
#include "home_stage.h"
#include "views/widgets/carousel/widget_pager.h"
#include "virtual_time.h"

#include <chrono>
#include <functional>

namespace gs::bench {

// A turn comes every 6 s; a pager still after this long has stopped turning.
inline constexpr milliseconds kTurnLimit{10000};

// Moves time a frame at a time until `turns` more turns have ended, calling `frame` with the
// frame's start after every frame that moved the pages, and `turned` after every turn. False
// when the pages stopped turning before (a carousel of one page does not turn).
inline bool turnPages(render::HomeStage& stage, const WidgetPager& pager, int turns,
                      const std::function<void(std::chrono::steady_clock::time_point)>& frame,
                      const std::function<void(int)>& turned) {
  bool moving = false;
  milliseconds still{0};
  for (int turn = 0; turn < turns;) {
    if (still > kTurnLimit) return false;
    const double before = pager.page();
    const auto started = std::chrono::steady_clock::now();
    stage.time().advance(kFrame);
    const bool moved = pager.page() != before;
    still = moved ? milliseconds(0) : still + kFrame;
    if (moved) frame(started);
    if (moving && !moved) turned(++turn);
    moving = moved;
  }
  return true;
}

}  // namespace gs::bench
