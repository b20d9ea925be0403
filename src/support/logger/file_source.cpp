/*
 * Keeps a text log bounded by line count: open() makes the folder and counts the lines already
 * there, append() adds an entry and raises the count, and past the limit rotate() rewrites the
 * file with its newest lines. The count lives in memory, so open() has to run before the first
 * append() for older lines to be included.
 */
#include "support/logger/file_source.h"

#include "support/platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>

namespace gs {

namespace {
void printToConsole(const QString& text) { std::fprintf(stderr, "%s\n", qPrintable(text)); }
}  // namespace

FileSource::FileSource(QString path) : path_(std::move(path)) {}

QString FileSource::defaultPath() {
  return QDir(Paths::documentsDir()).filePath(QStringLiteral("app_logs.txt"));
}

bool FileSource::open(QString* error) {
  const QDir dir = QFileInfo(path_).dir();
  if (!dir.exists() && !QDir().mkpath(dir.path())) {
    *error = QStringLiteral("cannot create directory %1").arg(dir.path());
    return false;
  }
  QFile file(path_);
  // A missing file is no error, as append() creates it.
  if (file.exists() && !file.open(QIODevice::ReadOnly)) {
    *error = file.errorString();
    return false;
  }
  rows_ = file.isOpen() ? static_cast<int>(readLines().size()) : 0;
  return true;
}

bool FileSource::append(const QString& text) {
  QFile file(path_);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
    printToConsole(QStringLiteral("Error while writing file: ") + file.errorString());
    // False is reserved for a failed rotation, on which LimitedFileOutput stops writing; a file
    // that cannot be opened now is tried again with the next entry.
    return true;
  }
  file.write(text.left(kMaxEntryChars).toUtf8());
  file.write("\n");
  file.close();
  // At a count of 501 the file is cut to 400 lines, so one-line entries cause a rewrite once in
  // 101 appends.
  return ++rows_ <= kRotateAbove || rotate();
}

bool FileSource::rotate() {
  QStringList lines = readLines();
  if (lines.size() > kKeepAfterRotate) lines = lines.mid(lines.size() - kKeepAfterRotate);
  // QSaveFile writes to a temporary file that replaces the log on commit(), so a failed write
  // leaves the old log in place.
  QSaveFile file(path_);
  if (!file.open(QIODevice::WriteOnly)) {
    printToConsole(QStringLiteral("Error while writing file: ") + file.errorString());
    return false;
  }
  for (const QString& line : lines) file.write((line + '\n').toUtf8());
  if (!file.commit()) {
    printToConsole(QStringLiteral("Error while writing file: ") + file.errorString());
    return false;
  }
  rows_ = static_cast<int>(lines.size());
  return true;
}

QStringList FileSource::readLines() const {
  QFile file(path_);
  if (!file.exists()) return {};
  if (!file.open(QIODevice::ReadOnly)) {
    printToConsole(QStringLiteral("Error while reading file: ") + file.errorString());
    return {};
  }
  // Malformed UTF-8 becomes replacement characters instead of failing the read.
  QString text = QString::fromUtf8(file.readAll());
  // Otherwise the final line break would yield an extra empty line and raise the count by one.
  if (text.endsWith('\n')) text.chop(1);
  if (text.isEmpty()) return {};
  return text.split('\n');
}

}  // namespace gs
