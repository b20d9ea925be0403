/*
 * Parses the translation table line by line into rows of texts by language. The latest header line
 * sets the languages, and each row below it matches its cells to them by position, so rows above
 * the first header carry no texts.
 */
#include "core/translate/translator_service.h"

#include "core/tools/tools_assets.h"

#include <QStringDecoder>

namespace gs {

namespace {

const QString kHeaderStart = QStringLiteral("Ключ");
const QByteArray kByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");

QString withLineFeeds(QString text) {
  return text.replace(QLatin1String("\\n"), QLatin1String("\n"));
}

QStringList headerLanguages(const QString& line) {
  QStringList languages;
  const QStringList cells = line.split('\t');
  for (qsizetype i = 1; i < cells.size(); ++i) {
    // Lower case and trimming make a header cell such as " RU" match the code "ru", and also
    // remove a carriage return at the line's end.
    languages << withLineFeeds(cells[i].toLower().trimmed());
  }
  return languages;
}

std::optional<TranslateRow> row(const QString& line, const QStringList& languages) {
  const QStringList cells = line.split('\t');
  QString key = cells.first();
  // Spaces are removed inside the key as well as around it; a line whose key is then empty, such
  // as a blank one, gives no row.
  key.remove(' ');
  key = key.trimmed();
  if (key.isEmpty()) return std::nullopt;
  TranslateRow result{key, {}};
  for (qsizetype i = 0; i < languages.size(); ++i) {
    // A row with fewer cells than the header gets an empty text for each missing column.
    QString text = withLineFeeds(cells.value(i + 1));
    if (text.endsWith('\r')) text.chop(1);
    result.texts.insert(languages[i], text);
  }
  return result;
}

}  // namespace

std::optional<QString> TranslateRow::text(const QString& languageCode) const {
  const auto it = texts.constFind(languageCode);
  return it == texts.constEnd() ? std::nullopt : std::optional<QString>(*it);
}

ReadTranslateFileResult TranslatorService::readTranslateFile() const {
  return parse(ToolsAssets::loadDocument(kTableAsset, kMaxTableBytes));
}

ReadTranslateFileResult TranslatorService::parse(const QByteArray& table) {
  ReadTranslateFileResult result;
  QStringList languages;
  const QByteArray content =
      table.startsWith(kByteOrderMark) ? table.mid(kByteOrderMark.size()) : table;
  for (const QByteArray& bytes : content.split('\n')) {
    // A new decoder for each line keeps one line's error from marking the next.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString line = decoder(bytes);
    if (decoder.hasError()) {
      result.error += QStringLiteral("Неверный формат [%1]\n").arg(line);
      continue;
    }
    if (line.startsWith(kHeaderStart)) {
      languages = headerLanguages(line);
    } else if (auto parsed = row(line, languages)) {
      result.rows.push_back(std::move(*parsed));
    }
  }
  return result;
}

}  // namespace gs
