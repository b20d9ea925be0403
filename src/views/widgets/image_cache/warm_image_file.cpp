/*
 * Starts a coroutine that awaits the file and drops the result, without making the caller wait.
 */
#include "views/widgets/image_cache/warm_image_file.h"

#include "support/logger/log.h"

namespace gs {

namespace {

// Parameters are taken by value, so the suspended coroutine still owns them after warmImageFile()
// returns.
QCoro::Task<> fetchFile(QString url, std::shared_ptr<ImageFileSource> source) {
  try {
    auto fetch = source->getImageFile(url);
    co_await std::move(fetch);
  } catch (const std::exception& error) {
    logE(QStringLiteral("precache ") + url, error);
  }
}

}  // namespace

void warmImageFile(const QString& url, std::shared_ptr<ImageFileSource> source) {
  [[maybe_unused]] auto task = fetchFile(url, std::move(source));
}

}  // namespace gs
