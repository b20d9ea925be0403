#pragma once

#include <QHash>
#include <QString>

#include <optional>

namespace gs {

// The translation table's texts for the display's language.
class Translate {
 public:
  const QString& languageCode() const { return languageCode_; }

  // Fills the map from the translation table; a later row with the same key wins. AssetError
  // when the table cannot be read.
  void init();
  std::optional<QString> getTranslate(const QString& key) const;

 private:
  QString languageCode_ = QStringLiteral("ru");
  QHash<QString, QString> texts_;
};

}  // namespace gs
