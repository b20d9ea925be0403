/*
 * Loads the build configuration from the installed file or from the backend, keeps the one in
 * force and has the design rebuilt from it. Both sources end in setBuildConfig(), which stores the
 * configuration, notifies the design service and rolls back on failure. init() picks the source by
 * backendConfigActive_, so that flag has to be set before the call. The backend path also
 * downloads fonts, once the configuration is applied, and falls back to debugConfig() when a step
 * fails. The file path uses that fallback only when the document parsed and nothing is in force
 * yet.
 */
#include "core/services/service_drovik_build_config.h"

#include "core/services/service_drovik_design.h"
#include "core/tools/drovik_log.h"
#include "core/tools/fonts_loader.h"
#include "core/tools/secret_mask.h"
#include "core/tools/tools_assets.h"
#include "support/registry/registry.h"
#include "support/rest/plain_http_client.h"
#include "support/settings/settings.h"

#include <QUrl>

namespace gs {

namespace {

const QString kPasswordKey = QStringLiteral("click_house_password");
const QString kTestBrandName = QStringLiteral("Test brand");

// The backend host, with its port when the address names one.
QString hostWithPort(const QUrl& url) {
  // QUrl::port() returns -1 when the address names no port.
  return url.port() < 0 ? url.host() : QStringLiteral("%1:%2").arg(url.host()).arg(url.port());
}

QString masked(const QString& text) { return SecretMask::maskKeyInText(text, kPasswordKey); }

// Throws for a valid document of another kind too, such as an array, so callers can rely on an
// object.
Json parseObject(const QByteArray& text) {
  Json json = Json::parse(text.constData(), text.constData() + text.size());
  if (!json.is_object()) throw FormatError(QStringLiteral("the document is not a JSON object"));
  return json;
}

}  // namespace

ServiceDrovikBuildConfig::ServiceDrovikBuildConfig()
    : debugUrl_(defaultDebugUrl()), debugSecret_(defaultDebugSecret()) {}

// Empty unless both the backend address and the application id are set. Trailing slashes are cut
// first, so a base ending in "//" still gives a single slash before "api".
QString ServiceDrovikBuildConfig::defaultDebugUrl() {
  const auto& settings = Settings::instance();
  if (settings.configBackendUrl().isEmpty() || settings.configAppId().isEmpty()) return {};
  QString base = settings.configBackendUrl();
  while (base.endsWith('/')) base.chop(1);
  return base + "/api/v01/config-app/" + settings.configAppId() + '/';
}

QString ServiceDrovikBuildConfig::defaultDebugSecret() {
  const QString key = Settings::instance().configBackendApiKey();
  // Without a key the whole value stays empty, rather than a bare "Api-Key " prefix.
  return key.isEmpty() ? QString() : "Api-Key " + key;
}

// Discards what the setters stored, but leaves backendConfigActive_ as it is.
void ServiceDrovikBuildConfig::resetDebugAccess() {
  debugUrl_ = defaultDebugUrl();
  debugSecret_ = defaultDebugSecret();
}

// Built from constants and the development host alone, with no file or network access, so it is
// available when both sources fail. The host is read from the settings on each call.
BuildConfig ServiceDrovikBuildConfig::debugConfig() const {
  Json design = Json::object();
  design["code_type"] = "qr";
  const Localization localization = Localization()
                                        .withServerUrl(Settings::instance().devWebHost())
                                        .withBrands({Brand::named(kTestBrandName)});
  return BuildConfig(
      GeneralConfig::withDesign(QStringLiteral("drovik://"), DesignConfig::fromJson(design)),
      {localization});
}

std::optional<QString> ServiceDrovikBuildConfig::designImageBase() const {
  // host() leaves the port out, unlike hostWithPort(), which the font download uses.
  const QString host = QUrl(debugUrl_).host();
  if (!backendConfigActive_ || host.isEmpty()) return std::nullopt;
  return "https://" + host;
}

const BuildConfig& ServiceDrovikBuildConfig::getBuildConfig() const {
  if (!current_) throw StateError(QStringLiteral("no build configuration has been set"));
  return *current_;
}

void ServiceDrovikBuildConfig::setBuildConfig(const BuildConfig& config) {
  // The new configuration is stored before the design service is called, since that call takes no
  // argument to carry it. The old value, which may be empty, is kept aside for the rollback.
  std::optional<BuildConfig> previous = std::exchange(current_, config);
  try {
    locate<ServiceDrovikDesign>()->onBuildConfigUpdate();
  } catch (...) {
    current_ = std::move(previous);
    throw;
  }
}

QCoro::Task<> ServiceDrovikBuildConfig::init() {
  drovikLogInfo(QStringLiteral("[ServiceDrovikBuildConfig.init] вызван"));
  if (backendConfigActive_) {
    co_await initDev();
    co_return;
  }
  drovikLogInfo(QStringLiteral("[ServiceDrovikBuildConfig.init] релизный режим"));
  // False also when the built-in fallback was put in force, so this tells where the configuration
  // came from, not whether there is one.
  loadedFromFile_ = initFromFile();
}

bool ServiceDrovikBuildConfig::initFromFile() {
  const QString prefix = QStringLiteral("[ServiceDrovikBuildConfig.initFromFile]");
  drovikLogInfo(prefix + " вызван");
  // Tells a document that could not be read or parsed from one whose configuration could not be
  // applied; only the second leads to the fallback.
  bool parsed = false;
  try {
    const QByteArray text = ToolsAssets::loadDocument(kBuildConfigAsset, kMaxDocumentBytes);
    // Logged before parsing, so the text of a malformed document is in the log as well.
    drovikLogInfo(prefix + " текст файла[" + masked(QString::fromUtf8(text)) + "]");
    const BuildConfig config = BuildConfig::fromJson(parseObject(text));
    parsed = true;
    setBuildConfig(config);
    drovikLogInfo(prefix + " завершен");
    return true;
  } catch (const std::exception& error) {
    drovikLogError(prefix + " Ошибка", errorText(error));
  }
  // If an earlier configuration was in force, setBuildConfig() has already restored it and no
  // fallback is needed.
  if (parsed && !current_) useFallbackAfterFileFailure(prefix);
  return false;
}

// Without any configuration every reader after this step would fail and the display would
// start without fonts, assets or texts.
void ServiceDrovikBuildConfig::useFallbackAfterFileFailure(const QString& prefix) {
  drovikLogError(prefix + " дизайн файла не собран, подстановка встроенного конфига");
  try {
    // If this fails too, the error is only logged and current_ stays empty, so getBuildConfig()
    // keeps throwing StateError.
    setBuildConfig(debugConfig());
  } catch (const std::exception& error) {
    drovikLogError(prefix + " встроенный конфиг тоже не применен", errorText(error));
  }
}

QCoro::Task<> ServiceDrovikBuildConfig::initDev() {
  drovikLogInfo(QStringLiteral("[ServiceDrovikBuildConfig.initDev] вызван"));
  const QString prefix = QStringLiteral("[ServiceDrovikBuildConfig._initFromBackEnd]");
  // Updated before each step, so the log entry below can name the one that failed.
  QString stage;
  std::optional<QString> failure;
  try {
    drovikLogInfo(prefix + " вызван");
    stage = QStringLiteral("fetchFromBackEnd");
    const BuildConfig fetched = co_await fetchFromBackEnd(debugSecret_, debugUrl_);
    stage = QStringLiteral("setBuildConfig");
    setBuildConfig(fetched);
    drovikLogInfo(prefix + " Загрузка шрифтов");
    stage = QStringLiteral("setupFonts");
    // A font failure counts like a failed fetch: the configuration applied just above is then
    // replaced by the fallback.
    co_await setupFonts(debugSecret_, debugUrl_);
    drovikLogInfo(prefix + " завершен");
  } catch (const std::exception& error) {
    failure = errorText(error);
  }
  if (!failure) co_return;
  drovikLogError(
      "[ServiceDrovikBuildConfig.initDev] Ошибка загрузки, подстановка тестового конфига (in " +
          stage + ")",
      failure);
  // Not guarded, unlike the file path: an error here reaches whoever awaits init() or initDev().
  setBuildConfig(debugConfig());
}

// The strings are taken by value because the coroutine suspends during the request, and references
// to the caller's strings could dangle by then.
QCoro::Task<QByteArray> ServiceDrovikBuildConfig::fetchDocument(QString secret, QString url) {
  QString secureUrl = url;
  secureUrl.replace(QLatin1String("http://"), QLatin1String("https://"));
  const PlainHttpClient::Headers headers{{QByteArrayLiteral("Authorization"), secret.toUtf8()}};
  PlainHttpClient client(kMaxDocumentBytes);
  auto fetching = client.get(QUrl(secureUrl), headers);
  const PlainHttpResponse response = co_await std::move(fetching);
  // An error status is turned into an exception here, so the body of an error page never gets to
  // the JSON parser.
  if (!response.isSuccess()) {
    throw NetworkError(QStringLiteral("the configuration backend answered %1 %2")
                           .arg(response.status)
                           .arg(response.reasonPhrase));
  }
  co_return response.body;
}

QCoro::Task<BuildConfig> ServiceDrovikBuildConfig::fetchFromBackEnd(QString secret, QString url) {
  const QString prefix = QStringLiteral("[ServiceDrovikBuildConfig.fetchFromBackEnd]");
  drovikLogInfo(prefix + " вызван");
  const QByteArray body = co_await fetchDocument(secret, url);
  drovikLogInfo(prefix + " ответ[" + masked(QString::fromUtf8(body)) + "]");
  co_return BuildConfig::fromJson(parseObject(body));
}

QCoro::Task<> ServiceDrovikBuildConfig::setupFonts(QString secret, QString url) {
  const QByteArray body = co_await fetchDocument(secret, url);
  FontsLoader loader;
  // The font host comes from debugUrl_, not from the url parameter; initDev() passes the same
  // member as url. A port in the address is kept, as in "host:8443".
  auto downloading = loader.download(hostWithPort(QUrl(debugUrl_)), parseObject(body));
  co_await std::move(downloading);
}

}  // namespace gs
