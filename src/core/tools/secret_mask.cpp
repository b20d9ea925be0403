#include "core/tools/secret_mask.h"

#include <QRegularExpression>

namespace gs::SecretMask {

Json maskKey(Json json, const std::string& key) {
  if (json.is_object()) {
    for (auto& [name, value] : json.items()) {
      value = name == key ? Json(kMask.toStdString()) : maskKey(std::move(value), key);
    }
  } else if (json.is_array()) {
    for (auto& item : json) item = maskKey(std::move(item), key);
  }
  return json;
}

QString maskKeyInText(const QString& text, const QString& key) {
  // A quoted value (with escapes) or a bare value up to the next separator.
  const QRegularExpression pattern(QStringLiteral(R"(("%1"\s*:\s*)("(?:[^"\\]|\\.)*"?|[^,}\]\s]+))")
                                       .arg(QRegularExpression::escape(key)));
  QString masked = text;
  masked.replace(pattern, QStringLiteral("\\1\"%1\"").arg(kMask));
  return masked;
}

}  // namespace gs::SecretMask
