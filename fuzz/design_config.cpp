// Design configuration JSON: parsing either fails with a format error or gives a record whose
// written form reads back to itself.
#include "core/models/design_config.h"
#include "support/errors.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto* text = reinterpret_cast<const char*>(data);
  const gs::Json input = gs::Json::parse(text, text + size, nullptr, false);
  if (input.is_discarded()) return 0;
  try {
    const gs::Json written = gs::DesignConfig::fromJson(input).toJson();
    if (gs::DesignConfig::fromJson(written).toJson() != written) std::abort();
    // The style resolution and palettes run on every configuration the display applies.
    const auto config = gs::DesignConfig::fromJson(written);
    config.resolvedBasic();
    config.resolvedClassic();
    config.resolvedModern();
  } catch (const gs::FormatError&) {
  }
  return 0;
}
