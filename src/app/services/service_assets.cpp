/*
 * Tries to load a list of assets at start-up and remembers for each path whether that worked, so
 * that later questions need no file access. init goes through the build list, then the design's
 * loading animation, then the fonts. The build config is fetched between the first two steps,
 * because the later ones read it. Trouble with the list is logged and reported, and start-up goes
 * on.
 */
#include "app/services/service_assets.h"

#include "app/boot/boot_logger.h"
#include "core/models/design_values.h"
#include "core/services/service_drovik_build_config.h"
#include "core/tools/fonts_loader.h"
#include "core/tools/tools_assets.h"
#include "support/crash/crash_reporter.h"
#include "support/logger/log.h"
#include "support/registry/registry.h"

namespace gs {

namespace {

// Written to the start-up log as well, so that a slow asset step shows where it stands.
void bootLog(const QString& text, SourceLocation caller = SourceLocation::current()) {
  BootLogger::instance().log(text);
  // The default argument is evaluated where bootLog is called, so passing it on makes the entry
  // name that place and not this helper.
  logI(text, caller);
}

void reportFailure(const std::exception& error) {
  auto& registry = Registry::instance();
  if (!registry.isRegistered<CrashReporter>()) return;
  registry.get<CrashReporter>()->captureException(QStringLiteral("Failed load assets"),
                                                  errorText(error));
}

QHash<QString, QString> readBuildAssetList(const QByteArray& text) {
  // Text that is not valid JSON throws here; loadBuildAssets catches it along with the
  // FormatErrors below.
  const Json json = Json::parse(text.constData(), text.constData() + text.size());
  if (!json.is_object()) throw FormatError(QStringLiteral("build_assets.json is not an object"));
  QHash<QString, QString> assets;
  for (const auto& [name, path] : json.items()) {
    if (!path.is_string()) {
      throw FormatError(
          QStringLiteral("build_assets.json: %1 is not a text").arg(QString::fromStdString(name)));
    }
    assets.insert(QString::fromStdString(name), jsonString(path));
  }
  return assets;
}

}  // namespace

QCoro::Task<> ServiceAssets::init() {
  if (initialised_) {
    logT(QStringLiteral("Skip - already init"));
    co_return;
  }
  // Set before the first suspension, so a call made while the fonts are still loading returns at
  // once, without waiting for them.
  initialised_ = true;
  bootLog(QStringLiteral("ServiceAssets.init: load assets begin"));
  loadBuildAssets();
  bootLog(QStringLiteral("ServiceAssets.init: load assets done"));
  // Must come before loadPreloader and loadFonts, which dereference buildConfig_.
  buildConfig_ = locate<ServiceDrovikBuildConfig>()->getBuildConfig();
  loadPreloader();
  bootLog(QStringLiteral("ServiceAssets.init: loadFonts begin"));
  FontsLoader loader;
  co_await loader.loadFonts(*buildConfig_);
  bootLog(QStringLiteral("ServiceAssets.init: loadFonts done"));
}

void ServiceAssets::loadBuildAssets() {
  try {
    const QByteArray text = ToolsAssets::load(kBuildAssetsList);
    // A blank list means there is nothing to preload; it leaves before the parser, which would
    // reject empty text.
    if (text.trimmed().isEmpty()) return;
    // Assigned only after the whole list was read, so one bad entry leaves buildAssets_ as it was
    // and no listed asset is tried.
    buildAssets_ = readBuildAssetList(text);
    for (const QString& path : buildAssets_) loadAsset(path);
  } catch (const std::exception& error) {
    logE(QStringLiteral("Failed load assets"), error);
    reportFailure(error);
  }
}

void ServiceAssets::loadPreloader() {
  const QString file = buildConfig_->generalConfig().config().preloaderFile().value_or(QString());
  // Only the last path part counts: "design/a/load.json" gives "load.json", loaded as
  // "assets/images/load.json". An unset file or one ending in a slash gives an empty name and is
  // skipped.
  const QString name = file.section('/', -1);
  if (name.isEmpty()) return;
  bootLog("ServiceAssets.init: load preloader " + name);
  loadAsset("assets/images/" + name);
}

void ServiceAssets::loadAsset(const QString& path) {
  logI("Попытка загрузить файл: " + path);
  try {
    // The content is not used here; the call shows whether the file can be read. An AssetError
    // marks just this path as missing, and the caller goes on with the next.
    ToolsAssets::load(path);
    loaded_.insert(path, true);
    logI("Файл " + path + " успешно загружен");
  } catch (const AssetError&) {
    loaded_.insert(path, false);
    logE("Ошибка при загрузке файла: " + path + ". Файл не существует или недоступен.");
  }
}

bool ServiceAssets::isAssetExists(const QString& path) const {
  // A path that was tried is answered directly, even when the answer is false. Otherwise it is
  // taken as a name: with "logo" listed as "assets/images/logo.png", asking for "logo" gives the
  // result stored for that file.
  if (const auto it = loaded_.constFind(path); it != loaded_.constEnd()) return *it;
  const auto mapped = buildAssets_.constFind(path);
  return mapped != buildAssets_.constEnd() && loaded_.value(*mapped, false);
}

}  // namespace gs
