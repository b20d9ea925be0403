/*
 * Joins display text and key into the exception's message before both are moved into the members;
 * an absent key is written as "null".
 */
#include "support/rest/request_exception.h"

namespace gs {

RequestException::RequestException(HttpResponse response, QString displayText,
                                   std::optional<QString> key)
    : AppError("RequestException displayText[" + displayText + "] key[" +
               key.value_or(QStringLiteral("null")) + ']'),
      response_(std::move(response)),
      displayText_(std::move(displayText)),
      key_(std::move(key)) {}

}  // namespace gs
