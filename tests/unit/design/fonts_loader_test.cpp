/*
 * Covers the route from font families named in a build configuration to fonts registered with Qt,
 * along with the naming of saved font files and the exception text of the builder. The loader is
 * given real DejaVu files under other names, so the substitute Qt reports for a family reveals
 * which file was picked. Steps without a visible result are checked through the log.
 */
#include "core/tools/fonts_loader.h"
#include "core/tools/app_builder_exception.h"
#include "design_test_support.h"
#include "test_env.h"

#include <QDir>
#include <QFile>
#include <QFont>

#include <gtest/gtest.h>

namespace gs {
namespace {

using test::json;

const QString kSystemFonts = QStringLiteral("/usr/share/fonts/truetype/dejavu/");

QByteArray systemFont(const QString& name) {
  QFile file(kSystemFonts + name);
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("DejaVu fonts are missing");
  return file.readAll();
}

// Returns nothing because ASSERT_TRUE needs a void function; a failure leaves this helper but not
// the calling test.
void writeDocument(const QString& name, const QByteArray& bytes) {
  QFile file(QDir(test::testDocumentsDir()).filePath(name));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// Takes at most six families, one for each key in the list below.
BuildConfig buildWithFamilies(const QStringList& families) {
  Json basic = Json::object();
  const char* keys[] = {"small", "small_2", "medium", "name", "basic", "big"};
  for (qsizetype i = 0; i < families.size(); ++i) {
    basic[keys[i]] = {{"font_family", families[i].toStdString()}};
  }
  Json build = Json::object();
  // Indexing creates the missing levels, so the nested objects need no setup.
  build["general_config"]["config"]["design_config_basic"] = basic;
  return BuildConfig::fromJson(build);
}

// The result follows the order general config, localization, brand. "A" occurs twice but is listed
// once, and a family given as a file path is kept as written, without being shortened.
TEST(FontsLoader, FindsFamiliesInEveryDesignAndLanguageOverride) {
  const auto build = BuildConfig::fromJson(json(R"({
    "general_config": {"config": {
      "design_config_basic": {"small": {"font_family": "A"}, "big": {"font_family": "B"}},
      "design_config_modern": {"languages": {"ru": {"big": {"font_family": "fonts/C.ttf"}}}}}},
    "localizations": [{"config": {"design_config_classic": {"title": {"font_family": "A"}}},
      "brands": [{"config": {"design_config_classic": {"name": {"font_family": "D"}}}}]}]})"));
  EXPECT_EQ(FontsLoader::findFamilies(build), (QStringList{"A", "B", "fonts/C.ttf", "D"}));
}

// "Helsa" has no file of exactly that name and is found through the beginning of "Helsa Display
// Regular.ttf", which holds the mono font. "Local" comes from the documents folder and holds the
// serif font.
TEST(FontsLoader, RegistersFromInstalledFontsAndLocalFiles) {
  auto logs = test::captureLogs();
  test::writeAsset("assets/fonts/DejaVuSans.ttf", systemFont("DejaVuSans.ttf"));
  test::writeAsset("assets/fonts/Helsa Display Regular.ttf", systemFont("DejaVuSansMono.ttf"));
  writeDocument("Local.otf", systemFont("DejaVuSerif.ttf"));
  writeDocument("Upper.OTF", systemFont("DejaVuSerif.ttf"));
  writeDocument("Two.Parts.ttf", systemFont("DejaVuSerif.ttf"));

  FontsLoader loader;
  test::runTask(loader.loadFonts(buildWithFamilies({"DejaVu", "Helsa", "Local", "Upper", "Two"})));

  EXPECT_EQ(logs->matching("Skip font family DejaVu from FontManifest").size(), 1);
  EXPECT_EQ(QFont::substitute("Helsa").toLower(), "dejavu sans mono")
      << "matched by the asset prefix";
  EXPECT_EQ(QFont::substitute("Local").toLower(), "dejavu serif");
  EXPECT_EQ(logs->matching("Found local file for font family Local.otf").size(), 1);
  EXPECT_EQ(logs->matching("Found local file for font family").size(), 1)
      << "capital extensions and dotted names are not local fonts";
  EXPECT_EQ(logs->matching("Not found asset for font family Upper trying load in local").size(), 1);
  // The count covers the three files written above, including the two that do not serve as local
  // fonts.
  EXPECT_EQ(logs->matching("Found 3 files in local dir").size(), 1);
}

// Only the part after the last slash or backslash is kept, so folders in the address have no
// effect. What remains must be a usable name: "..", ".", an empty name and one with a colon are
// refused.
TEST(FontsLoader, SavedFileNamesStayInTheDocumentsFolder) {
  EXPECT_EQ(FontsLoader::savedFileName("https://h.invalid/fonts/A.ttf"), "A.ttf");
  EXPECT_EQ(FontsLoader::savedFileName("fonts\\..\\B.otf"), "B.otf");
  for (const char* unsafe : {"fonts/..", "fonts/", "fonts/C:evil.ttf", "a/."}) {
    EXPECT_THROW(FontsLoader::savedFileName(unsafe), FormatError) << unsafe;
  }
}

TEST(AppBuilderException, FramedTextAndNoNesting) {
  const QString bang(62, '!');
  EXPECT_EQ(AppBuilderException::framed("msg", "why"), "[DROVIK SDK]\n" + bang + "\n" + bang +
                                                           "\nmsg\nException:\nwhy\n" + bang +
                                                           "\n" + bang + "\n");
  try {
    // Wrapping an exception of the same type does not nest the frames: the new message replaces
    // "inner", while the root cause and the first stack trace, "here", are carried over.
    throwError("outer", std::make_exception_ptr(AppBuilderException("inner", "root cause", "here")),
               "there");
  } catch (const AppBuilderException& error) {
    EXPECT_EQ(error.messageText(), "outer");
    EXPECT_EQ(error.cause(), "root cause");
    EXPECT_EQ(error.stackTrace(), "here");
    EXPECT_EQ(errorText(error), AppBuilderException::framed("outer", "root cause"));
  }
}

}  // namespace
}  // namespace gs
