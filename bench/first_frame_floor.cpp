// The floor of the first-frame benchmark: a bare Qt Widgets window of the screen's size that
// shows, paints one frame, prints when that frame ended and exits. Exit code 1 when nothing
// painted.
#include "first_frame_watch.h"

#include <QApplication>
#include <QWidget>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
  using namespace std::chrono_literals;
  QApplication app(argc, argv);
  gs::render::FirstFrameWatch watch;
  QWidget window;
  window.resize(1920, 1080);
  window.show();
  const auto paintedAt = watch.wait(10s);
  if (!paintedAt) {
    std::fprintf(stderr, "first_frame_floor: the window did not paint\n");
    return 1;
  }
  gs::render::printFirstFrameLine(*paintedAt);
  return 0;
}
