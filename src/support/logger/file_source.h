#pragma once

#include <QString>
#include <QStringList>

namespace gs {

// The rotating log file "app_logs.txt" in the documents directory and its line count.
class FileSource {
 public:
  explicit FileSource(QString path);
  static QString defaultPath();

  const QString& path() const { return path_; }
  int rowCount() const { return rows_; }

  // Counts the lines already in the file; false (and `error`) when the file cannot be used.
  bool open(QString* error);
  // Appends one line; rotates when the file grows past its limit. False when that rotation
  // failed: the file then stays over its limit.
  [[nodiscard]] bool append(const QString& text);
  QStringList readLines() const;

  static constexpr int kMaxEntryChars = 5000;
  static constexpr int kRotateAbove = 500;
  static constexpr int kKeepAfterRotate = 400;

 private:
  bool rotate();

  QString path_;
  int rows_ = 0;
};

}  // namespace gs
