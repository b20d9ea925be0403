// Token endpoint response and the stored token record.
#include "app/models/auth_data.h"
#include "support/errors.h"
#include "support/json/json_document.h"

#include <cstddef>
#include <cstdint>

// A record that decodes must equal the one read back from its own JSON, or the run traps; a
// FormatError is the normal answer to malformed input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const gs::AuthData record = gs::AuthData::fromJson(gs::parseJsonDocument(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size))));
    if (!(gs::AuthData::fromJson(record.toJson()) == record)) __builtin_trap();
  } catch (const gs::FormatError&) {
  }
  return 0;
}
