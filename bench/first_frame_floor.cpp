// The floor of the first-frame benchmark: a bare Qt Widgets window of the screen's size that
// shows, paints one frame and exits. Exit code 1 when nothing painted.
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
  if (watch.wait(10s)) return 0;
  std::fprintf(stderr, "first_frame_floor: the window did not paint\n");
  return 1;
}
