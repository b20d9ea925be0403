#pragma once

#include <QString>

namespace gs {

// Adds the URL to the order context's failed images; true when it was not there yet.
bool markImageFailed(const QString& url);

}  // namespace gs
