#pragma once

#include <QString>

namespace gs::RequestTexts {

// The request framework's user-visible texts (built-in Russian texts of the catalogue entries
// errorConnection, errorUnknown and authErrorTitle).
QString errorConnection();
QString errorUnknown();
QString authErrorTitle();

}  // namespace gs::RequestTexts
