#pragma once

#include "core/models/build_config.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace gs {

// The build configuration in force: normally the installation's "assets/build_config.json";
// a developer can load one from the configuration backend instead.
class ServiceDrovikBuildConfig {
 public:
  static inline const QString kBuildConfigAsset = QStringLiteral("assets/build_config.json");
  // The largest configuration document, from the installation or the configuration backend: it
  // is decoded on the UI thread, and its design again on every design rebuild. A design of the
  // three styles with every key written out is about 5 KB.
  static constexpr qint64 kMaxDocumentBytes = 256 * 1024;
  // Where the developer screen keeps the address and key it loaded a configuration with.
  static inline const QString keyDebugUrl = QStringLiteral("ServiceDrovikAdapter.keyDebugUrl");
  static inline const QString keyDebugSecret =
      QStringLiteral("ServiceDrovikAdapter.keyDebugSecret");

  // Takes the backend address, the API key and the development host from the settings.
  ServiceDrovikBuildConfig();

  // From the backend while backendConfigActive, otherwise from the installation's file.
  QCoro::Task<> init();
  // True when the file was read and applied; every failure is logged and leaves the previous
  // build configuration in force. A file that parses but whose design cannot be built, with
  // nothing in force yet, leaves the built-in fallback in force, so the display still starts.
  bool initFromFile();
  // From the backend; on any failure the built-in fallback configuration.
  QCoro::Task<> initDev();
  // One GET of the configuration document. Errors propagate.
  QCoro::Task<BuildConfig> fetchFromBackEnd(QString secret, QString url);
  // Fetches the document again and downloads the fonts it names.
  QCoro::Task<> setupFonts(QString secret, QString url);

  bool hasBuildConfig() const { return current_.has_value(); }
  // StateError before the first configuration was set.
  const BuildConfig& getBuildConfig() const;
  // Stores the configuration and rebuilds the design from it. When the design cannot be built
  // the previous configuration is kept and the error propagates.
  void setBuildConfig(const BuildConfig& config);
  bool isLoadedFromFile() const { return loadedFromFile_; }

  // Developer settings: the backend document's address, the "Authorization" value for it,
  // and whether the configuration in force came from there.
  const QString& debugUrl() const { return debugUrl_; }
  const QString& debugSecret() const { return debugSecret_; }
  void setDebugUrl(const QString& url) { debugUrl_ = url; }
  void setDebugSecret(const QString& secret) { debugSecret_ = secret; }
  // Back to the values of the settings.
  void resetDebugAccess();
  bool backendConfigActive() const { return backendConfigActive_; }
  void setBackendConfigActive(bool active) { backendConfigActive_ = active; }
  // The fallback used when the backend cannot be reached.
  BuildConfig debugConfig() const;
  // "https://" + the backend host while the configuration came from the backend: the base of
  // relative design image paths. None otherwise.
  std::optional<QString> designImageBase() const;

  static QString defaultDebugUrl();
  static QString defaultDebugSecret();

 private:
  QCoro::Task<QByteArray> fetchDocument(QString secret, QString url);
  void useFallbackAfterFileFailure(const QString& prefix);

  std::optional<BuildConfig> current_;
  bool loadedFromFile_ = false;
  QString debugUrl_;
  QString debugSecret_;
  bool backendConfigActive_ = false;
};

}  // namespace gs
