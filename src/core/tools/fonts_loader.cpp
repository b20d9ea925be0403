/*
 * Finds the font families a design names and makes them available to Qt. download() takes the
 * values that look like file paths from the backend document and saves those files in the
 * documents folder. loadFonts() registers the installed fonts first, then looks for each remaining
 * family among the font assets and after that in the documents folder. Both installed and local
 * fonts end in registerFont(), which remembers the families of each source so that no source is
 * added to Qt twice.
 */
#include "core/tools/fonts_loader.h"

#include "core/models/design_config.h"
#include "core/tools/app_builder_exception.h"
#include "core/tools/drovik_log.h"
#include "core/tools/link_tools.h"
#include "core/tools/tools_assets.h"
#include "support/json/json_document.h"
#include "support/logger/log.h"
#include "support/platform/paths.h"
#include "support/rest/plain_http_client.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>

namespace gs {

namespace {

const QString kFontsFolder = QStringLiteral("assets/fonts");
constexpr qsizetype kPreviewLength = 100;

// Adds every "font_family" text of the object and of the objects inside it (not of lists).
void collectFamilies(const Json& object, QStringList& families) {
  if (!object.is_object()) return;
  for (const auto& [key, value] : object.items()) {
    if (key == "font_family" && value.is_string()) {
      const QString family = QString::fromStdString(value.get<std::string>());
      // Duplicates are dropped at their first position, which keeps the list in discovery order.
      if (!families.contains(family)) families << family;
    } else if (value.is_object()) {
      collectFamilies(value, families);
    }
  }
}

// A null style becomes a null JSON value, which collectFamilies() ignores.
template <class Ptr>
Json styleJson(const Ptr& style) {
  return style ? style->toJson() : Json();
}

void collectFromDesign(const DesignConfig& design, QStringList& families) {
  collectFamilies(styleJson(design.designConfigBasic()), families);
  collectFamilies(styleJson(design.designConfigClassic()), families);
  collectFamilies(styleJson(design.designConfigModern()), families);
}

void collectFromDocumentDesign(const Json& config, QStringList& families) {
  for (const char* key : kDesignStyleKeys) collectFamilies(jsonMember(config, key), families);
}

QString setText(const QStringList& families) { return '{' + families.join(", ") + '}'; }

QString canNotLoad(const QString& url) {
  return QStringLiteral("CAN NOT LOAD FILE WITH URL[%1]. PLEASE CHECK URL GETTING").arg(url);
}

// The first 100 characters of a text body, or none for a short or binary one.
std::optional<QString> preview(const QByteArray& body) {
  QStringDecoder decoder(QStringDecoder::Utf8);
  // The text must be decoded before hasError() is asked. Bytes that are not valid UTF-8 mark the
  // body as binary; 99 characters give no preview, 100 are returned whole.
  const QString text = decoder(body);
  if (decoder.hasError() || text.size() < kPreviewLength) return std::nullopt;
  return text.left(kPreviewLength);
}

}  // namespace

QStringList FontsLoader::findFamilies(const BuildConfig& buildConfig) {
  QStringList families;
  collectFromDesign(buildConfig.generalConfig().config(), families);
  // Here brands sit inside localizations; in the raw document read by findFamiliesInDocument() the
  // nesting is the other way round.
  for (const Localization& localization : buildConfig.localizations()) {
    collectFromDesign(localization.config(), families);
    for (const Brand& brand : localization.brands()) collectFromDesign(brand.config(), families);
  }
  return families;
}

QStringList FontsLoader::findFamiliesInDocument(const Json& response) {
  QStringList families;
  collectFromDocumentDesign(jsonMember(jsonMember(response, "general_config"), "config"), families);
  const Json& brands = jsonMember(response, "brands");
  // The list of brands is required, whereas a brand without a list of localizations is merely
  // passed over below.
  if (!brands.is_array()) {
    throw FormatError(QStringLiteral("the configuration document has no \"brands\" list"));
  }
  for (const Json& brand : brands) {
    collectFromDocumentDesign(jsonMember(brand, "config"), families);
    const Json& localizations = jsonMember(brand, "localizations");
    if (!localizations.is_array()) continue;
    for (const Json& localization : localizations) {
      collectFromDocumentDesign(jsonMember(localization, "config"), families);
    }
  }
  return families;
}

QStringList FontsLoader::localFontFiles() {
  const QFileInfoList entries = QDir(Paths::documentsDir()).entryInfoList(QDir::Files, QDir::Name);
  logI(QStringLiteral("Found %1 files in local dir").arg(entries.size()));
  QStringList fonts;
  for (const QFileInfo& entry : entries) {
    // The part after the first dot must be the extension, in lower case: "Foo.ttf" is taken,
    // "Foo.bold.ttf" and "Foo.TTF" are not. The size test keeps parts[1] in range for names
    // without a dot.
    const QStringList parts = entry.fileName().split('.');
    if (parts.size() < 2 ||
        (parts[1] != QLatin1String("ttf") && parts[1] != QLatin1String("otf"))) {
      continue;
    }
    logI(QStringLiteral("Found font %1 files in local dir").arg(entry.fileName()));
    fonts << entry.fileName();
  }
  return fonts;
}

QCoro::Task<> FontsLoader::loadFonts(BuildConfig buildConfig) {
  const QStringList families = findFamilies(buildConfig);
  logI("Founded fonts " + setText(families));
  // Has to run before the loop, as loadFamily() skips the families this list already provides.
  const QStringList manifest = registerInstalledFonts();
  const QStringList assets = ToolsAssets::list(kFontsFolder);
  const QStringList localFiles = localFontFiles();
  for (const QString& family : families) loadFamily(family, manifest, assets, localFiles);
  // Nothing above suspends; this statement is what makes the function a coroutine.
  co_return;
}

QStringList FontsLoader::registerInstalledFonts() {
  QStringList families;
  for (const QString& asset : ToolsAssets::list(kFontsFolder)) {
    // The empty family asks for registration only, with no name mapping.
    registerFont({}, asset, ToolsAssets::load(asset));
    // A file that Qt rejected has no entry here, so it adds no family to the list.
    for (const QString& family : registeredFamiliesBySource_.value(asset)) {
      if (!families.contains(family)) families << family;
    }
  }
  return families;
}

void FontsLoader::loadFamily(const QString& family, const QStringList& manifest,
                             const QStringList& assets, const QStringList& localFiles) {
  const bool inManifest = std::any_of(manifest.begin(), manifest.end(),
                                      [&](const QString& entry) { return entry.contains(family); });
  if (inManifest) {
    logT("Skip font family " + family + " from FontManifest");
    return;
  }
  // A prefix match: family "Foo" finds "assets/fonts/Foo-Regular.ttf". When several assets fit,
  // the first in list order is used.
  const QString assetPrefix = kFontsFolder + '/' + family;
  const auto asset = std::find_if(assets.begin(), assets.end(), [&](const QString& path) {
    return path.startsWith(assetPrefix);
  });
  if (asset != assets.end()) {
    // An asset that registerInstalledFonts() has already registered is not added again; the call
    // then only maps the design's name onto the declared one.
    registerFont(family, *asset, ToolsAssets::load(*asset));
    return;
  }
  drovikLogWarning("Not found asset for font family " + family + " trying load in local");
  const auto local = std::find_if(localFiles.begin(), localFiles.end(), [&](const QString& name) {
    // Unlike the asset search, this needs the whole name before the first dot to equal the family.
    return name.section('.', 0, 0) == family;
  });
  // A family found nowhere stays unregistered; the warning above is its only trace.
  if (local == localFiles.end()) return;
  logI("Found local file for font family " + *local);
  QFile file(QDir(Paths::documentsDir()).filePath(*local));
  if (!file.open(QIODevice::ReadOnly)) {
    logE("Font file " + *local + " cannot be read", file.errorString());
    return;
  }
  registerFont(family, file.fileName(), file.readAll());
}

// Registers the bytes once per source; the family the design names is mapped onto the family
// the font file declares when the two differ.
void FontsLoader::registerFont(const QString& family, const QString& source,
                               const QByteArray& bytes) {
  if (!registeredFamiliesBySource_.contains(source)) {
    const int id = QFontDatabase::addApplicationFontFromData(bytes);
    // A negative id means Qt refused the data. The source is not recorded, so a later call with it
    // tries again.
    if (id < 0) {
      logE("Font file " + source + " is not a font the toolkit can register");
      return;
    }
    registeredFamiliesBySource_.insert(source, QFontDatabase::applicationFontFamilies(id));
  }
  const QStringList declared = registeredFamiliesBySource_.value(source);
  // Example: the design says "Brand" and the file declares "Brand Sans", so a QFont asking for
  // "Brand" gets "Brand Sans". No mapping is made for an empty family or one the file declares
  // itself.
  if (!family.isEmpty() && !declared.isEmpty() && !declared.contains(family)) {
    QFont::insertSubstitution(family, declared.first());
  }
}

// The parameters are taken by value because the coroutine suspends while fetching, when references
// to the caller's objects could dangle.
QCoro::Task<> FontsLoader::download(QString host, Json response) {
  const QStringList families = findFamiliesInDocument(response);
  drovikPrint("FontsLoader. Founded fonts " + setText(families));
  for (const QString& value : families) {
    // Only a value with both a slash and a dot is treated as a file path: "fonts/Foo.ttf" is
    // fetched, "Roboto" is not.
    if (!value.contains('/') || !value.contains('.')) continue;
    drovikPrint("Trying load font " + value);
    // A path without its leading slash still has to meet the host at one.
    const QString base = "https://" + host + (value.startsWith('/') ? "" : "/");
    QByteArray bytes;
    try {
      // A value that starts with "http" is fetched as it stands, without the base.
      bytes = co_await loadFile(base, value);
    } catch (...) {
      // The first failure ends the download; fonts saved earlier stay. For an AppBuilderException
      // from loadFile(), throwError() keeps the inner cause and trace, so the trace given here
      // serves other exception types.
      throwError("Failed load font: [" + value + "]", std::current_exception(),
                 QStringLiteral("FontsLoader.download"));
    }
    const QString name = savedFileName(value);
    drovikPrint("Saving font " + value + " to assets");
    saveFile(bytes, QDir(Paths::documentsDir()).filePath(name));
  }
}

QString FontsLoader::savedFileName(const QString& value) {
  // Takes what follows the last slash of either kind: "fonts/a\Foo.ttf" gives "Foo.ttf", and a
  // trailing slash gives an empty name.
  const QString name = value.section(QRegularExpression(QStringLiteral("[/\\\\]")), -1);
  // The name is joined to the documents folder, so "." and ".." would name a directory, and a
  // colon has a special meaning in Windows paths.
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
      name.contains(':')) {
    throw FormatError(QStringLiteral("font file name is not a plain file name [%1]").arg(value));
  }
  return name;
}

QCoro::Task<QByteArray> FontsLoader::loadFile(QString base, QString link) {
  const QString url = LinkCore::useGlobalLinkIfNeed(link, base);
  drovikPrint("loading file from url: [" + url + "]");
  // The client is given the size limit for font files.
  PlainHttpClient client(kMaxFontFileBytes);
  PlainHttpResponse response;
  try {
    auto fetching = client.get(QUrl(url));
    response = co_await std::move(fetching);
  } catch (...) {
    throwError(canNotLoad(url), std::current_exception(), QStringLiteral("FontsLoader.loadFile"));
  }
  // A response with an error status arrives without an exception, so 400 and above are turned into
  // one here, with the status and reason as the cause.
  if (response.status > 399) {
    throw AppBuilderException(
        canNotLoad(url),
        QStringLiteral("%1 - %2 %3").arg(url).arg(response.status).arg(response.reasonPhrase),
        QStringLiteral("FontsLoader.loadFile"));
  }
  if (const auto text = preview(response.body)) {
    drovikPrint("loaded response[" + url + "]: " + *text);
  } else {
    drovikPrint(QStringLiteral("loaded response[%1] length %2").arg(url).arg(response.body.size()));
  }
  co_return response.body;
}

QString FontsLoader::saveFile(const QByteArray& bytes, const QString& path) {
  const QString line = "saving file with path [" + path + "]";
  consolePrint(line);
  drovikPrint(line);
  QSaveFile file(path);
  // QSaveFile writes to a temporary file and replaces the target only in commit(). A failed open,
  // a short write or a failed commit therefore leaves an existing file unchanged.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    throw AppError(QStringLiteral("cannot save %1: %2").arg(path, file.errorString()));
  }
  return path;
}

}  // namespace gs
