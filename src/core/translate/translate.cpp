#include "core/translate/translate.h"

#include "core/translate/translator_service.h"
#include "support/logger/log.h"
#include "support/registry/registry.h"

namespace gs {

void Translate::init() {
  const ReadTranslateFileResult table = locate<TranslatorService>()->readTranslateFile();
  if (!table.error.isEmpty()) logE("translate.txt", table.error);
  for (const TranslateRow& row : table.rows) {
    // A row without a text for the language leaves the built-in text in place.
    if (const auto text = row.text(languageCode_); text && !text->isEmpty()) {
      texts_.insert(row.key, *text);
    }
  }
}

std::optional<QString> Translate::getTranslate(const QString& key) const {
  const auto it = texts_.constFind(key);
  return it == texts_.constEnd() ? std::nullopt : std::optional<QString>(*it);
}

}  // namespace gs
