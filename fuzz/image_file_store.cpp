// The image cache reads back files that may have been cut short, damaged or left by another
// version: an image and the small JSON file beside it with its checked time and validators.
// The input is that JSON, a zero byte, and the image. Whatever the files hold, an entry is either
// read back exactly as it lies on disk or deleted, and the folder ends within its size limit.
#include "support/image_cache/image_file_store.h"
#include "support/timers/clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

const QString kUrl = QStringLiteral("https://images.example/dish.png");
const QString kOtherUrl = QStringLiteral("https://images.example/other.png");
constexpr gs::ImageCacheLimits kLimits{.maxFileBytes = 256 * 1024, .maxTotalBytes = 64 * 1024};

void requireThat(bool condition) {
  if (!condition) std::abort();
}

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  requireThat(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
}

qint64 folderBytes(const QString& path) {
  qint64 total = 0;
  for (const QFileInfo& file : QDir(path).entryInfoList(QDir::Files)) total += file.size();
  return total;
}

void checkRead(const gs::ImageFileStore& store, const QByteArray& image) {
  const auto entry = store.read(kUrl);
  if (!entry) {
    requireThat(!QFile::exists(store.pathFor(kUrl)));
    return;
  }
  requireThat(entry->bytes == image);
  requireThat(entry->checkedAt.isValid() && entry->checkedAt <= gs::clock().now());
  store.isStale(*entry);
}

// Storing the same bytes under another URL: kept only when they decode, read back unchanged.
void checkWrite(gs::ImageFileStore& store, const QByteArray& image) {
  const bool stored = store.write(kOtherUrl, image, {"\"etag\"", {}});
  requireThat(stored == gs::ImageFileStore::decodes(image));
  const auto entry = store.read(kOtherUrl);
  if (entry) requireThat(entry->bytes == image);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Image format plugins are found through the application.
  static QCoreApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static QTemporaryDir folder;
  const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const qsizetype split = input.indexOf('\0');
  const QByteArray meta = split < 0 ? input : input.left(split);
  const QByteArray image = split < 0 ? QByteArray() : input.mid(split + 1);

  QDir(folder.path()).removeRecursively();
  QDir().mkpath(folder.path());
  gs::ImageFileStore store(folder.path(), kLimits);
  writeFile(store.pathFor(kUrl), image);
  writeFile(store.pathFor(kUrl) + ".meta", meta);

  checkRead(store, image);
  checkWrite(store, image);
  store.evict();
  requireThat(folderBytes(folder.path()) <= kLimits.maxTotalBytes);
  return 0;
}
