#pragma once

#include <QCommandLineParser>
#include <QList>
#include <QString>

namespace gs {

// One environment variable a program reads, as its --help lists it.
struct EnvironmentVariable {
  QString name;
  QString meaning;
};

// --help and --version, the same for every program of the project: the parser's own help
// followed by the environment variables the program reads, and the build's version.
namespace ProgramHelp {

// Adds -h/--help and -v/--version to the parser.
void addOptions(QCommandLineParser& parser);
QString helpText(const QCommandLineParser& parser, const QList<EnvironmentVariable>& environment);
// "<program> <version>", with the build number when the build has one.
QString versionText();
// When the parser saw --help or --version: prints the answer on standard output and returns true.
bool answer(const QCommandLineParser& parser, const QList<EnvironmentVariable>& environment);

}  // namespace ProgramHelp

}  // namespace gs
