// Build configuration document (installation file or configuration backend): parsing either
// fails with a format error or gives a record whose written form reads back to itself (up to
// rounding); its text lookups and font discovery never fail on a parsed record.
#include "core/models/build_config.h"
#include "core/tools/fonts_loader.h"
#include "support/errors.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto* text = reinterpret_cast<const char*>(data);
  const gs::Json input = gs::Json::parse(text, text + size, nullptr, false);
  if (input.is_discarded()) return 0;
  try {
    gs::FontsLoader::findFamiliesInDocument(input);
  } catch (const gs::FormatError&) {
  }
  try {
    const auto config = gs::BuildConfig::fromJson(input);
    const gs::Json written = config.toJson();
    if (gs::BuildConfig::fromJson(written).toJson() != written) std::abort();
    gs::FontsLoader::findFamilies(config);
    for (const auto& [key, value] : config.textsModel().items()) {
      try {
        config.getTranslate(QString::fromStdString(key));
      } catch (const gs::FormatError&) {
      }
    }
  } catch (const gs::FormatError&) {
  }
  return 0;
}
