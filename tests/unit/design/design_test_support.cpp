#include "design_test_support.h"

#include "app/services/service_assets.h"
#include "app/services/service_display_scale.h"
#include "core/services/service_drovik_base_url.h"
#include "core/services/service_drovik_build_config.h"
#include "core/services/service_drovik_debug.h"
#include "core/services/service_drovik_design.h"
#include "core/tools/tools_assets.h"
#include "core/translate/translate.h"
#include "core/translate/translator_service.h"
#include "support/events/tools_event_bus.h"
#include "support/logger/logger.h"
#include "support/registry/registry.h"
#include "support/storage/tools_storage.h"
#include "test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace gs::test {

QStringList LogCapture::messages() const {
  QStringList lines;
  for (const LogEvent& event : events) lines << event.message;
  return lines;
}

QStringList LogCapture::matching(const QString& fragment) const {
  return messages().filter(fragment);
}

std::shared_ptr<LogCapture> captureLogs() {
  auto capture = std::make_shared<LogCapture>();
  auto& registry = Registry::instance();
  if (registry.isRegistered<Logger>()) registry.unregister<Logger>();
  registry.registerInstance<Logger>(
      std::make_shared<Logger>(std::vector<std::shared_ptr<LogOutput>>{capture}));
  return capture;
}

void registerDesignServices() {
  auto& registry = Registry::instance();
  registry.registerLazySingleton<ToolsStorage>();
  runTask(registry.get<ToolsStorage>()->init());
  registry.registerLazySingleton<ToolsEventBus>();
  registry.registerLazySingleton<TranslatorService>();
  registry.registerLazySingleton<Translate>();
  registry.registerLazySingleton<ServiceDrovikBuildConfig>();
  registry.registerLazySingleton<ServiceDrovikDesign>();
  registry.registerLazySingleton<ServiceDrovikDebug>();
  registry.registerLazySingleton<ServiceDrovikBaseUrl>();
  registry.registerLazySingleton<ServiceAssets>();
  registerServiceDisplayScale();
}

void writeAsset(const QString& assetPath, const QByteArray& bytes) {
  const QString path = ToolsAssets::filePath(assetPath);
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
    throw std::runtime_error("cannot write test asset");
  }
}

QByteArray readFixture(const QString& name) {
  QFile file(fixturePath(name));
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("missing fixture");
  return file.readAll();
}

Json json(const char* text) { return Json::parse(text); }

}  // namespace gs::test
