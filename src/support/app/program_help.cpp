/*
 * Builds and prints the two answers a program gives about itself, its help and its version.
 * addOptions() has to run before the command line is parsed, since answer() asks the parser for
 * the option names added there. answer() chooses one text, writes it to standard output and leaves
 * it to the caller to end the program. The help is the parser's own text followed by a table of
 * environment variables, their meanings wrapped into an aligned second column.
 */
#include "support/app/program_help.h"

#include "support/wrappers/wrapper_package_info.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>

namespace gs::ProgramHelp {

// Not the parser's own help option: that one adds --help-all, which answer() would not know.
void addOptions(QCommandLineParser& parser) {
  parser.addOption({{QStringLiteral("h"), QStringLiteral("help")},
                    QStringLiteral("Print this help and exit.")});
  parser.addOption({{QStringLiteral("v"), QStringLiteral("version")},
                    QStringLiteral("Print the version and exit.")});
}

namespace {

constexpr qsizetype kLineWidth = 79;  // as the parser wraps its options

// The meaning's words in lines that start at `indent` and end before kLineWidth.
QString wrapped(const QString& meaning, qsizetype indent) {
  QString text, line;
  for (const QString& word : meaning.split(' ', Qt::SkipEmptyParts)) {
    // The 1 is the space before the word. At indent 20, a line of 50 characters still takes a word
    // of 8 (79 in all) and breaks before one of 9. An empty line takes a word of whatever length,
    // so a very long one overruns the width unsplit.
    if (!line.isEmpty() && indent + line.size() + 1 + word.size() > kLineWidth) {
      text += line + '\n' + QString(indent, ' ');
      line.clear();
    }
    line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
  }
  return text + line + '\n';
}

}  // namespace

QString helpText(const QCommandLineParser& parser, const QList<EnvironmentVariable>& environment) {
  qsizetype width = 0;
  for (const EnvironmentVariable& variable : environment) {
    width = std::max(width, variable.name.size());
  }
  // Two spaces before the name and two after the longest: with a longest name of 10, meanings
  // start after 14 characters.
  const qsizetype indent = 2 + width + 2;
  QString text = parser.helpText() + QStringLiteral("\nEnvironment:\n");
  for (const EnvironmentVariable& variable : environment) {
    text += QStringLiteral("  ") + variable.name.leftJustified(width + 2) +
            wrapped(variable.meaning, indent);
  }
  return text;
}

QString versionText() {
  QString text = QCoreApplication::applicationName() + ' ' + WrapperPackageInfo::builtVersion();
  const QString build = WrapperPackageInfo::builtBuildNumber();
  if (!build.isEmpty()) text += QStringLiteral(" (build %1)").arg(build);
  return text;
}

bool answer(const QCommandLineParser& parser, const QList<EnvironmentVariable>& environment) {
  QString text;
  // With both options given, only the help is printed.
  if (parser.isSet(QStringLiteral("help"))) {
    text = helpText(parser, environment);
  } else if (parser.isSet(QStringLiteral("version"))) {
    text = versionText() + '\n';
  } else {
    return false;
  }
  std::fputs(text.toLocal8Bit().constData(), stdout);
  std::fflush(stdout);
  return true;
}

}  // namespace gs::ProgramHelp
