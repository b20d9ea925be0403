#include "home_stage.h"

#include "app/di/setup_di.h"
#include "app/services/service_app_context.h"
#include "app/services/service_dish_images.h"
#include "app/services/service_display_scale.h"
#include "core/services/service_drovik_build_config.h"
#include "core/services/service_drovik_design.h"
#include "core/translate/translate.h"
#include "support/logger/logger.h"
#include "support/platform/paths.h"
#include "support/registry/registry.h"
#include "support/storage/tools_storage.h"
#include "views/display_views.h"
#include "views/home/screen_home.h"
#include "views/widgets/image_cache/widget_network_image.h"
#include "virtual_time.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDeadlineTimer>
#include <QDir>

namespace gs::render {

namespace {

using namespace std::chrono_literals;

// Longer than every animation of the home screen (counters run 2 s), shorter than the 6 s a
// carousel page stays.
constexpr milliseconds kSettle = 5s;
// Loopback images arrive in milliseconds; this only bounds a stuck download.
constexpr int kImageWaitMs = 15000;

void registerServices() {
  QCoro::waitFor(setupDI());
  registerViewServices();
  auto& registry = Registry::instance();
  // The caller reports what it needs; the program's log stays quiet.
  registry.unregister<Logger>();
  registry.registerInstance<Logger>(
      std::make_shared<Logger>(std::vector<std::shared_ptr<LogOutput>>{}));
  QCoro::waitFor(locate<ToolsStorage>()->init());
  locate<Translate>()->init();
}

void applyDesign(const StageOptions& options) {
  auto buildConfig = locate<ServiceDrovikBuildConfig>();
  if (options.buildConfig) {
    buildConfig->setBuildConfig(*options.buildConfig);
  } else {
    buildConfig->initFromFile();
  }
  auto design = locate<ServiceDrovikDesign>();
  if (options.preset) design->setDesignConfigType(options.preset);
  if (options.theme) design->setDesignConfigColor(options.theme);
}

bool imagesLoading(const QWidget& screen) {
  const auto views = screen.findChildren<WidgetNetworkImage*>();
  // A view that takes no room loads nothing until it gets some.
  const bool viewLoading =
      std::any_of(views.begin(), views.end(), [](const WidgetNetworkImage* view) {
        return view->state() == WidgetNetworkImage::State::loading && !view->size().isEmpty();
      });
  return viewLoading || locate<ServiceDishImages>()->inFlight() > 0;
}

}  // namespace

HomeStage::HomeStage(const StageOptions& options) : size_(options.size) {
  QDir().mkpath(scratch_.filePath(QStringLiteral("documents")));
  QDir().mkpath(scratch_.filePath(QStringLiteral("appdata")));
  Paths::overrideDirectories(scratch_.filePath(QStringLiteral("documents")),
                             scratch_.filePath(QStringLiteral("appdata")), options.assetsDir);
  time_ = &test::VirtualTime::install();
  registerServices();
  applyDesign(options);
  locate<ServiceDisplayScale>()->init(QSizeF(size_), 1.0);
}

HomeStage::~HomeStage() {
  screen_.reset();
  Registry::instance().reset();
}

ScreenHome& HomeStage::show(const AppContext& context) {
  locate<ServiceAppContext>()->setContext(context);
  if (!screen_) {
    screen_ = std::make_unique<ScreenHome>();
    screen_->resize(size_);
    screen_->show();
  }
  QCoreApplication::processEvents();
  return *screen_;
}

void HomeStage::waitForImages() {
  const QDeadlineTimer deadline(kImageWaitMs);
  // A loaded image may make new views (a rebuild), so quiet must hold over two rounds.
  int quietRounds = 0;
  while (quietRounds < 2 && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    quietRounds = imagesLoading(*screen_) ? 0 : quietRounds + 1;
  }
}

void HomeStage::settle() {
  waitForImages();
  for (milliseconds passed{0}; passed < kSettle; passed += kFrame) {
    QCoreApplication::processEvents();
    time_->advance(kFrame);
  }
  waitForImages();
  QCoreApplication::processEvents();
}

}  // namespace gs::render
