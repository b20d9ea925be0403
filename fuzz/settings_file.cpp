// Deployment settings file content.
#include "support/settings/settings.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Nothing is caught here, so malformed text must not make loadText throw: an escaping exception
  // ends the run.
  gs::Settings::instance().loadText(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)),
                                    QStringLiteral("fuzz"));
  return 0;
}
