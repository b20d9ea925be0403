#pragma once

#include "support/image_cache/base_cache_manager.h"

#include <QString>

#include <memory>

namespace gs {

// Fetches the image's file ahead of its page, into the disk cache, without decoding it: a
// carousel of many large pictures then keeps only the shown pages decoded in memory, and no
// page waits for the network. A failure is logged; the page's own view reports it again.
void warmImageFile(const QString& url, std::shared_ptr<ImageFileSource> source);

}  // namespace gs
