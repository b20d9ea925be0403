#pragma once

#include "core/models/build_config.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QHash>
#include <QStringList>

namespace gs {

// Registers the font families the design names. Fonts shipped in the installation's
// "assets/fonts/" folder are registered first; their family names play the part of the
// toolkit's font manifest (a family they already provide is not loaded again). Any other
// family comes from a font asset whose path starts with "assets/fonts/" + family, or from a
// "<family>.ttf"/"<family>.otf" file in the documents folder, where download() puts the fonts
// named by the configuration backend.
class FontsLoader {
 public:
  // The largest font file downloaded; families with large scripts take some megabytes.
  static constexpr qint64 kMaxFontFileBytes = 32 * 1024 * 1024;

  // Registers every family of the build configuration that is not already provided.
  QCoro::Task<> loadFonts(BuildConfig buildConfig);
  // Downloads the font files named by the backend's configuration document into the
  // documents folder. AppBuilderException when one cannot be fetched.
  QCoro::Task<> download(QString host, Json response);

  // Fetches a file (link made absolute against `base`). AppBuilderException on failure.
  QCoro::Task<QByteArray> loadFile(QString base, QString link);
  // Writes the file, replacing its content; returns its path.
  static QString saveFile(const QByteArray& bytes, const QString& path);

  // The "font_family" values of the build configuration's designs, in discovery order.
  static QStringList findFamilies(const BuildConfig& buildConfig);
  // The "font_family" values of the backend's configuration document, in discovery order.
  static QStringList findFamiliesInDocument(const Json& response);
  // Local font files: plain files of the documents folder named "<name>.ttf" or "<name>.otf".
  static QStringList localFontFiles();
  // The file name a downloaded font is saved under; FormatError for a name that is not a plain
  // file name.
  static QString savedFileName(const QString& value);

 private:
  // The families registered from the installation's font folder.
  QStringList registerInstalledFonts();
  void loadFamily(const QString& family, const QStringList& manifest, const QStringList& assets,
                  const QStringList& localFiles);
  void registerFont(const QString& family, const QString& source, const QByteArray& bytes);

  QHash<QString, QStringList> registeredFamiliesBySource_;
};

}  // namespace gs
