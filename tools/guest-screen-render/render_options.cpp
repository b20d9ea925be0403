/*
 * Turns the command line into a RenderOptions, or into nothing when the run ends with printed help
 * or a list of screens. The order goes from cheap to costly: syntax first, then the requests that
 * only print, then which options may stand together, and last the input files and the single
 * values. The helpers take one raw text or file each and either return a typed value or throw
 * InvalidInput, so the caller never receives a partly filled result.
 */
#include "render_options.h"

#include "app/shell/screen_choice.h"
#include "dialog_scene.h"
#include "support/app/program_help.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdio>

namespace gs::render {

namespace {

// The object check throws inside the try, so the catch below rewraps it: a file holding [1, 2] is
// reported with its path and "not a JSON object", in the same form as a syntax error. An empty
// file fails in the parser and takes the same way out.
Json readJsonFile(const QString& path, const QString& what) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    throw InvalidInput(QStringLiteral("cannot read the %1 file %2").arg(what, path));
  }
  try {
    Json json = Json::parse(file.readAll().toStdString());
    if (!json.is_object()) throw std::runtime_error("not a JSON object");
    return json;
  } catch (const std::exception& error) {
    throw InvalidInput(QStringLiteral("the %1 file %2 is not valid JSON: %3")
                           .arg(what, path, QString::fromUtf8(error.what())));
  }
}

// Needs a static Record::fromJson that reports bad input with an exception derived from
// std::exception; another type would pass through without the file's path in its message.
template <class Record>
Record decode(const Json& json, const QString& path, const QString& what) {
  try {
    return Record::fromJson(json);
  } catch (const std::exception& error) {
    throw InvalidInput(QStringLiteral("the %1 file %2 does not decode: %3")
                           .arg(what, path, QString::fromUtf8(error.what())));
  }
}

// Each side takes two to five digits, which also keeps toInt within range: 1920x1080 gives
// QSize(1920, 1080), while 9x100 and 100000x100 are refused.
QSize parseSize(const QString& text) {
  static const QRegularExpression pattern(QStringLiteral("^(\\d{2,5})x(\\d{2,5})$"));
  const auto match = pattern.match(text);
  if (!match.hasMatch()) throw InvalidInput(QStringLiteral("--size must be WxH, got ") + text);
  return {match.captured(1).toInt(), match.captured(2).toInt()};
}

// Empty text, which is also what an absent option yields, leaves the choice unset instead of
// picking a default here. The comparison is case-sensitive, so "Modern" throws.
std::optional<QString> parsePreset(const QString& text) {
  if (text.isEmpty()) return std::nullopt;
  if (text == "basic" || text == "classic" || text == "modern") return text;
  throw InvalidInput(QStringLiteral("--preset must be basic, classic or modern, got ") + text);
}

std::optional<ColorTheme> parseTheme(const QString& text) {
  if (text.isEmpty()) return std::nullopt;
  if (text == "light") return ColorTheme::light;
  if (text == "dark") return ColorTheme::dark;
  throw InvalidInput(QStringLiteral("--theme must be light or dark, got ") + text);
}

}  // namespace

std::optional<RenderOptions> parseRenderOptions(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Renders the home screen for an order context."));
  ProgramHelp::addOptions(parser);
  const QCommandLineOption context(QStringLiteral("context"), QStringLiteral("Order context JSON."),
                                   QStringLiteral("FILE"));
  const QCommandLineOption buildConfig(QStringLiteral("build-config"),
                                       QStringLiteral("Build configuration JSON."),
                                       QStringLiteral("FILE"));
  const QCommandLineOption size(QStringLiteral("size"), QStringLiteral("Window size."),
                                QStringLiteral("WxH"), QStringLiteral("1920x1080"));
  const QCommandLineOption preset(QStringLiteral("preset"),
                                  QStringLiteral("basic, classic or modern."),
                                  QStringLiteral("NAME"));
  const QCommandLineOption theme(QStringLiteral("theme"), QStringLiteral("light or dark."),
                                 QStringLiteral("NAME"));
  const QCommandLineOption images(
      QStringLiteral("images"),
      QStringLiteral("Folder that serves the context's image URLs by their path."),
      QStringLiteral("DIR"));
  const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("PNG to write."),
                               QStringLiteral("FILE"));
  const QCommandLineOption texts(QStringLiteral("texts"),
                                 QStringLiteral("Print the visible texts in reading order."));
  // The names listed in the help come from the same DialogScene::names() that checks the value
  // further down, so a new dialog shows up in both.
  const QCommandLineOption dialog(QStringLiteral("dialog"),
                                  QStringLiteral("Service window over the screen: ") +
                                      DialogScene::names().join(QStringLiteral(", ")) + '.',
                                  QStringLiteral("NAME"));
  const QCommandLineOption peakMemory(
      QStringLiteral("peak-memory"),
      QStringLiteral("Print the peak resident memory in MB after drawing (Linux)."));
  const QCommandLineOption firstFrame(
      QStringLiteral("first-frame"),
      QStringLiteral("Exit after the first painted frame of the screen, before images and "
                     "animations, printing the steady clock (ns) at its end; for timing the "
                     "start."));
  const QCommandLineOption screens(
      QStringLiteral("screens"),
      QStringLiteral("List the screens the window system reports (offscreen: one) and exit."));
  parser.addOptions({context, buildConfig, size, preset, theme, images, out, texts, dialog,
                     peakMemory, firstFrame, screens});
  // QCommandLineParser::process would print the error and exit by itself; parse only returns
  // false, which leaves the exit code to whoever catches InvalidInput.
  if (!parser.parse(arguments)) throw InvalidInput(parser.errorText());
  const QList<EnvironmentVariable> environment{
      {QStringLiteral("QT_QPA_PLATFORM"),
       QStringLiteral("Qt's window-system plug-in; offscreen when unset.")}};
  // Answered before the checks below, so help works without the otherwise required --context.
  if (ProgramHelp::answer(parser, environment)) return std::nullopt;
  // Listing screens needs neither a context nor an output, so it too comes before those checks.
  if (parser.isSet(screens)) {
    for (const QString& line : describeScreens()) std::printf("%s\n", qPrintable(line));
    return std::nullopt;
  }
  if (!parser.positionalArguments().isEmpty()) {
    throw InvalidInput(QStringLiteral("unexpected argument ") +
                       parser.positionalArguments().first());
  }
  if (!parser.isSet(context)) throw InvalidInput(QStringLiteral("--context FILE is required"));
  if (parser.isSet(firstFrame)) {
    // A timing run ends before there is any output, so options that would have no effect are
    // refused instead of silently ignored. The size, preset, theme and build configuration stay
    // allowed.
    for (const QCommandLineOption* output : {&out, &texts, &dialog, &images, &peakMemory}) {
      if (parser.isSet(*output)) {
        throw InvalidInput(
            QStringLiteral("--first-frame takes none of --out, --texts, --dialog, "
                           "--images, --peak-memory"));
      }
    }
  } else if (!parser.isSet(out) && !parser.isSet(texts)) {
    // Neither --dialog nor --peak-memory counts as an output, so a run with just those ends here
    // as well.
    throw InvalidInput(QStringLiteral("give --out FILE.png, --texts or both, or --first-frame"));
  }
  RenderOptions options;
  const QString contextPath = parser.value(context);
  options.context = readJsonFile(contextPath, QStringLiteral("context"));
  // The decoded AppContext is dropped: the call only proves that the JSON decodes, so that a bad
  // file fails here with its path in the message. The options carry the raw JSON on.
  decode<AppContext>(options.context, contextPath, QStringLiteral("context"));
  if (parser.isSet(buildConfig)) {
    const QString path = parser.value(buildConfig);
    const QString what = QStringLiteral("build configuration");
    options.stage.buildConfig = decode<BuildConfig>(readJsonFile(path, what), path, what);
  }
  options.stage.size = parseSize(parser.value(size));
  options.stage.preset = parsePreset(parser.value(preset));
  options.stage.theme = parseTheme(parser.value(theme));
  options.imagesDir = parser.value(images);
  // isDir is false for a missing path as well as for a plain file, so both are refused. An absent
  // option reads as empty and skips the check.
  if (!options.imagesDir.isEmpty() && !QFileInfo(options.imagesDir).isDir()) {
    throw InvalidInput(QStringLiteral("--images must name a folder, got ") + options.imagesDir);
  }
  options.out = parser.value(out);
  options.texts = parser.isSet(texts);
  options.peakMemory = parser.isSet(peakMemory);
  options.firstFrame = parser.isSet(firstFrame);
  options.dialog = parser.value(dialog);
  // Testing isSet instead of a non-empty value means that an explicitly empty --dialog is checked
  // against the names too, and not taken for "no dialog".
  if (parser.isSet(dialog) && !DialogScene::names().contains(options.dialog)) {
    throw InvalidInput(QStringLiteral("--dialog must be one of ") +
                       DialogScene::names().join(QStringLiteral(", ")) + QStringLiteral(", got ") +
                       options.dialog);
  }
  return options;
}

}  // namespace gs::render
