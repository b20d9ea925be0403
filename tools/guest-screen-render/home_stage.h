#pragma once

#include "app/models/app_context.h"
#include "core/models/build_config.h"
#include "core/models/design_config.h"

#include <QSize>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace gs {
class ScreenHome;
}

namespace gs::test {
class VirtualTime;
}

namespace gs::render {

// What the home screen is shown with, besides the context.
struct StageOptions {
  std::optional<BuildConfig> buildConfig;  // none: the installation's build_config.json
  QSize size{1920, 1080};
  std::optional<QString> preset;
  std::optional<ColorTheme> theme;
  QString assetsDir;  // empty: "assets" beside the program
};

// The home screen set up as the program shows it, on virtual time and with the services of the
// program, in scratch directories that leave the user's files alone. One stage per process.
class HomeStage {
 public:
  explicit HomeStage(const StageOptions& options);
  ~HomeStage();
  HomeStage(const HomeStage&) = delete;
  HomeStage& operator=(const HomeStage&) = delete;

  // Makes the context current and shows the screen for it (created on the first call).
  ScreenHome& show(const AppContext& context);
  // Waits (in real time, bounded) for the images that are loading, then runs the animations to
  // their end on virtual time without reaching the first carousel turn.
  void settle();
  // Waits (in real time, bounded) until no image on the screen is loading or decoding.
  void waitForImages();

  ScreenHome& screen() const { return *screen_; }
  test::VirtualTime& time() const { return *time_; }

 private:
  QTemporaryDir scratch_;
  test::VirtualTime* time_;
  QSize size_;
  std::unique_ptr<ScreenHome> screen_;
};

}  // namespace gs::render
