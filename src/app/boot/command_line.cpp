/*
 * Reads the command line in two passes that share describe(), so both know the same options.
 * answerEarly() runs before the GUI application exists and settles help and version with a
 * short-lived core application. What it leaves open goes to read(), which sees the arguments after
 * Qt has removed its own and returns either the payload's pieces or an exit code.
 */
#include "app/boot/command_line.h"

#include "app/shell/screen_choice.h"
#include "support/settings/settings.h"

#include <QCoreApplication>
#include <QProcess>

#include <cstdio>

namespace gs {

namespace {

constexpr int kUsageError = 2;

const QCommandLineOption& screensOption() {
  static const QCommandLineOption option(
      QStringLiteral("screens"),
      QStringLiteral("List the screens the window system reports, by the index and name the\n"
                     "display_screen setting takes, and exit. Unset, the display goes full\n"
                     "screen on the secondary screen when there are two or more."));
  return option;
}

void describe(QCommandLineParser& parser) {
  parser.setApplicationDescription(QStringLiteral(
      "Full-screen guest display beside a restaurant POS terminal. The POS plug-in starts\n"
      "it with the start payload; without one it restores the stored payload or asks\n"
      "staff to pair it."));
  parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
  ProgramHelp::addOptions(parser);
  parser.addOption(screensOption());
  parser.addPositionalArgument(
      QStringLiteral("payload"),
      QStringLiteral("Start payload: one JSON object, possibly split over several arguments."),
      QStringLiteral("[PAYLOAD...]"));
}

constexpr int kScreensListMs = 10000;

// The screens part of --help, from --screens in a process of its own: a window system that
// cannot be reached ends that process, not the help.
void printScreens() {
  QProcess lister;
  lister.setStandardErrorFile(QProcess::nullDevice());
  // The child is given --screens without --help, so it does not come back into this function and
  // start a further child.
  lister.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--screens")});
  // A child that cannot start, runs past the limit, crashes or exits with an error counts as no
  // answer; its partial output is not shown.
  const bool listed = lister.waitForFinished(kScreensListMs) &&
                      lister.exitStatus() == QProcess::NormalExit && lister.exitCode() == 0;
  std::printf("\nScreens (by the index and name the display_screen setting takes):\n");
  if (!listed) {
    // After a timeout the child is still running and has to be ended here.
    lister.kill();
    std::printf("  none: no window system answered\n");
    return;
  }
  // Decoded as local 8-bit because the child prints its lines through qPrintable(), which encodes
  // them that way.
  const QString listing = QString::fromLocal8Bit(lister.readAllStandardOutput());
  for (const QString& line : listing.split('\n', Qt::SkipEmptyParts)) {
    std::printf("  %s\n", qPrintable(line));
  }
}

}  // namespace

const QList<EnvironmentVariable>& DisplayCommandLine::environment() {
  static const QList<EnvironmentVariable> variables{
      {QString::fromLatin1(Settings::kPathVariable),
       QStringLiteral("Deployment settings file (default: $XDG_CONFIG_HOME/guest-screen/"
                      "settings.json, that is ~/.config/guest-screen/settings.json).")},
      {QStringLiteral("XDG_CONFIG_HOME"),
       QStringLiteral("Base of the default settings file (default: ~/.config).")},
      {QStringLiteral("XDG_DATA_HOME"),
       QStringLiteral("Base of the per-user state in guest-screen/ (default: ~/.local/share).")},
      {QStringLiteral("BOOT_LOGGER_CONSOLE"),
       QStringLiteral("1 or true: open a console window for the boot log (Windows).")},
      {QStringLiteral("BOOT_LOGGER_CAPTURE"),
       QStringLiteral("1 or true: write the boot log to standard output without probing it.")},
      {QStringLiteral("QT_QPA_PLATFORM"),
       QStringLiteral("Qt's window-system plug-in (offscreen: no screen); Qt reads its other "
                      "QT_* variables too.")},
  };
  return variables;
}

std::optional<int> DisplayCommandLine::answerEarly(int argc, char** argv) {
  // Options come first; the POS plug-in's start has none and skips this.
  if (argc < 2 || argv[1][0] != '-') return std::nullopt;
  // Needed for arguments(). It is destroyed on return, which leaves room for the GUI application,
  // as Qt allows one application object at a time.
  QCoreApplication core(argc, argv);
  QCommandLineParser parser;
  describe(parser);
  // An option unknown here may be the window system's; read() judges it once Qt took its own.
  if (!parser.parse(QCoreApplication::arguments())) return std::nullopt;
  if (!ProgramHelp::answer(parser, environment())) return std::nullopt;
  // Only --help adds the screens; --version ends without starting a child process.
  if (parser.isSet(QStringLiteral("help"))) printScreens();
  return 0;
}

DisplayCommandLine::Outcome DisplayCommandLine::read(const QStringList& arguments) {
  QCommandLineParser parser;
  describe(parser);
  // parse() reports an error and returns, whereas process() would end the program itself; the
  // caller gets the exit code instead.
  if (!parser.parse(arguments)) {
    std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n",
                 qPrintable(QCoreApplication::applicationName()), qPrintable(parser.errorText()),
                 qPrintable(QCoreApplication::applicationName()));
    return {{}, kUsageError};
  }
  // Still needed after answerEarly(): with "-platform offscreen --help" the first pass gives up on
  // the unknown option, and help is answered here once Qt has taken that option out.
  if (ProgramHelp::answer(parser, environment())) return {{}, 0};
  if (parser.isSet(screensOption())) {
    for (const QString& line : describeScreens()) std::printf("%s\n", qPrintable(line));
    return {{}, 0};
  }
  // No exit code means start; the list may be empty, which is a start without a payload.
  return {parser.positionalArguments(), std::nullopt};
}

}  // namespace gs
