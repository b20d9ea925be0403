// Key-value store file content.
#include "support/storage/prefs_store.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // StorageFormatError is the accepted answer to malformed content; an exception of another type
  // escapes and ends the run.
  try {
    gs::PrefsStore::decode(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  } catch (const gs::StorageFormatError&) {
  }
  return 0;
}
