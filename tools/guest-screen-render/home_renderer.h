#pragma once

#include "dialog_scene.h"
#include "fixture_image_server.h"
#include "home_stage.h"
#include "render_options.h"

#include <QImage>
#include <QStringList>

#include <memory>

namespace gs::render {

// The home screen for one context, settled: images loaded, animations at their end.
class HomeRenderer {
 public:
  explicit HomeRenderer(const RenderOptions& options);
  ~HomeRenderer();

  QImage image() const;
  ScreenHome& screen() const { return stage_.screen(); }
  // The visible texts, of labels and of widgets that draw their own, top to bottom, and left to
  // right within a line.
  QStringList visibleTexts() const;

 private:
  std::unique_ptr<FixtureImageServer> images_;
  HomeStage stage_;
  std::unique_ptr<DialogScene> dialog_;  // before the stage's screen goes
};

}  // namespace gs::render
