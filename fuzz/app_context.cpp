// Order contexts arrive from the broker as JSON text. Any text must either decode or fail with
// a FormatError (DecodeError for JSON that is no context); a decoded context must pass
// the checks of context_checks.h.
#include "context_checks.h"
#include "support/errors.h"
#include "support/json/json_document.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  std::optional<gs::AppContext> context;
  try {
    context = gs::AppContext::fromJson(gs::parseJsonDocument(text));
  } catch (const gs::FormatError&) {
    // The expected failures; anything else escapes and stops the run.
    return 0;
  }
  gs::fuzz::exerciseContext(*context);
  return 0;
}
