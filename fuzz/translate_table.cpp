// Translation table text: reading never fails, and every row it keeps has a key without
// blanks.
#include "core/translate/translator_service.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto result = gs::TranslatorService::parse(
      QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  for (const auto& row : result.rows) {
    if (row.key.isEmpty() || row.key.contains(' ') || row.key.contains('\t')) std::abort();
  }
  return 0;
}
