#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

#include <optional>
#include <vector>

namespace gs {

struct TranslateRow {
  QString key;
  QMap<QString, QString> texts;  // language code -> text

  std::optional<QString> text(const QString& languageCode) const;
};

struct ReadTranslateFileResult {
  std::vector<TranslateRow> rows;
  QString error;  // one "Неверный формат [line]" line per line that could not be read
};

// Reads the translation table: UTF-8 lines of tab-separated cells. A line starting with
// "Ключ" names the languages of the columns after the key column, for the lines below it.
class TranslatorService {
 public:
  static inline const QString kTableAsset = QStringLiteral("assets/translate.txt");
  // The largest table read: it is parsed on the UI thread at start. Every text of the catalogue
  // in ten languages is about 15 KB.
  static constexpr qint64 kMaxTableBytes = 128 * 1024;

  // AssetError when the table cannot be read or is larger than kMaxTableBytes.
  ReadTranslateFileResult readTranslateFile() const;
  // Format errors only add to the error text; reading never stops.
  static ReadTranslateFileResult parse(const QByteArray& table);
};

}  // namespace gs
