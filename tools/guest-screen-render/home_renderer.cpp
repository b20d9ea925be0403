#include "home_renderer.h"

#include "app/di/setup_di.h"
#include "app/services/service_app_context.h"
#include "app/services/service_display_scale.h"
#include "core/services/service_drovik_build_config.h"
#include "core/services/service_drovik_design.h"
#include "core/translate/translate.h"
#include "support/logger/logger.h"
#include "support/registry/registry.h"
#include "support/storage/tools_storage.h"
#include "views/home/screen_home.h"
#include "virtual_time.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QLabel>

#include <algorithm>

namespace gs::render {

namespace {

using namespace std::chrono_literals;

// Longer than every animation of the home screen (counters run 2 s).
constexpr milliseconds kSettle = 5s;

void registerServices() {
  QCoro::waitFor(setupDI());
  auto& registry = Registry::instance();
  // Standard output carries the texts; the log stays quiet.
  registry.unregister<Logger>();
  registry.registerInstance<Logger>(std::make_shared<Logger>(std::vector<std::shared_ptr<LogOutput>>{}));
  QCoro::waitFor(locate<ToolsStorage>()->init());
  locate<Translate>()->init();
}

void applyDesign(const RenderOptions& options) {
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

void settle(test::VirtualTime& time) {
  for (milliseconds passed{0}; passed < kSettle; passed += 16ms) {
    QCoreApplication::processEvents();
    time.advance(16ms);
  }
  QCoreApplication::processEvents();
}

struct PlacedText {
  QRect box;
  QString text;
  int line = 0;
};

}  // namespace

HomeRenderer::HomeRenderer(const RenderOptions& options) {
  test::VirtualTime& time = test::VirtualTime::install();
  registerServices();
  applyDesign(options);
  locate<ServiceDisplayScale>()->init(QSizeF(options.size), 1.0);
  locate<ServiceAppContext>()->setContext(options.context);
  screen_ = std::make_unique<ScreenHome>();
  screen_->resize(options.size);
  screen_->show();
  settle(time);
}

HomeRenderer::~HomeRenderer() {
  screen_.reset();
  Registry::instance().reset();
}

QImage HomeRenderer::image() const { return screen_->grab().toImage(); }

QStringList HomeRenderer::visibleTexts() const {
  std::vector<PlacedText> placed;
  for (const QLabel* label : screen_->findChildren<QLabel*>()) {
    if (label->text().trimmed().isEmpty() || !label->isVisibleTo(screen_.get())) continue;
    if (label->visibleRegion().isEmpty()) continue;
    placed.push_back({QRect(label->mapTo(screen_.get(), QPoint(0, 0)), label->size()), label->text(), 0});
  }
  // Texts whose vertical centres lie within half a line of the first text of a line read as
  // that line, left to right.
  std::stable_sort(placed.begin(), placed.end(), [](const PlacedText& a, const PlacedText& b) {
    return a.box.center().y() < b.box.center().y();
  });
  int line = 0;
  int lineCentre = placed.empty() ? 0 : placed.front().box.center().y();
  for (PlacedText& text : placed) {
    if (text.box.center().y() - lineCentre > text.box.height() / 2) {
      ++line;
      lineCentre = text.box.center().y();
    }
    text.line = line;
  }
  std::stable_sort(placed.begin(), placed.end(), [](const PlacedText& a, const PlacedText& b) {
    return a.line != b.line ? a.line < b.line : a.box.left() < b.box.left();
  });
  QStringList texts;
  for (const PlacedText& text : placed) texts << text.text;
  return texts;
}

}  // namespace gs::render
