#pragma once

#include "render_options.h"

#include <QImage>
#include <QStringList>

#include <memory>

namespace gs {
class ScreenHome;
}

namespace gs::render {

// The home screen set up as the program would show it for one context, on virtual time.
class HomeRenderer {
 public:
  explicit HomeRenderer(const RenderOptions& options);
  ~HomeRenderer();

  QImage image() const;
  // Texts of the visible labels, top to bottom, and left to right within a line.
  QStringList visibleTexts() const;

 private:
  std::unique_ptr<ScreenHome> screen_;
};

}  // namespace gs::render
