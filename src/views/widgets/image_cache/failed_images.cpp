/*
 * Looks the URL up before adding it, so a repeated failure leaves the context untouched and
 * returns false.
 */
#include "views/widgets/image_cache/failed_images.h"

#include "app/services/service_app_context.h"
#include "support/registry/registry.h"

namespace gs {

bool markImageFailed(const QString& url) {
  auto context = locate<ServiceAppContext>();
  if (context->failedImageUrls().contains(url)) return false;
  context->addFailedImageUrl(url);
  return true;
}

}  // namespace gs
