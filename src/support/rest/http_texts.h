#pragma once

#include "support/rest/http_types.h"

namespace gs::HttpTexts {

// Credentials never leave in clear: the "Authorization" header and body fields that hold
// passwords, tokens or the settings PIN are written as this mask.
inline const QString kMask = QStringLiteral("***");

bool isCredentialField(const QString& name);
// The names of credential fields, in lower case.
const QStringList& credentialFields();
HttpHeaders maskedHeaders(const HttpHeaders& headers);
// The value with every credential field (at any depth) masked.
Json maskedJson(Json json);
// A text body, whatever its declared type: JSON in it is masked as JSON; credential pairs in
// text that is not whole JSON ("key": "value" or key=value) are masked in place.
QString maskedText(const QString& text);

// "name: value" for each header, masked.
QStringList headerLines(const HttpHeaders& headers);
// "{name: value, name: value}"
QString headersMap(const HttpHeaders& headers);
// "name: value; name: value"
QString headersList(const HttpHeaders& headers);
// JSON for a JSON value or form fields, the masked text otherwise, "null" when absent.
QString requestBody(const HttpBody& body);
// JSON for an object or a list of objects, the text form otherwise.
QString responseBody(const HttpBody& body);
// The request line part "METHOD URL".
QString methodAndUrl(const HttpRequestOptions& request);

}  // namespace gs::HttpTexts
