// The document parser must agree with nlohmann's own ordered parser on every text: the same
// document, or a failure from both.
#include "support/json/json_document.h"
#include "support/errors.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const gs::Json expected = gs::Json::parse(data, data + size, nullptr, false);
  std::optional<gs::Json> parsed;
  try {
    parsed = gs::parseJsonDocument(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  } catch (const gs::FormatError&) {
  }
  if (parsed.has_value() == expected.is_discarded()) std::abort();
  if (parsed && parsed->dump() != expected.dump()) std::abort();
  return 0;
}
