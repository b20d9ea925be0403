/*
 * Stores each image as a pair of files: the bytes under a hash of the URL, and a small JSON file
 * with the time of the last check and the server's validators. Reading validates the pair and
 * deletes it when a part is missing, damaged or too old, so callers see either a usable image or
 * nothing. Writing accepts only bytes that decode, then trims the folder to its limits. Age is
 * counted from the last check, which markChecked() renews.
 */
#include "support/image_cache/image_file_store.h"

#include "support/errors.h"
#include "support/json/json_document.h"
#include "support/logger/log.h"
#include "support/timers/clock.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <vector>

namespace gs {

namespace {

const QString kMetaSuffix = QStringLiteral(".meta");
// The smallest scale a JPEG decodes at natively.
constexpr int kCheckScale = 8;

QString metaPath(const QString& path) { return path + kMetaSuffix; }

std::optional<QByteArray> readFile(const QString& path, qint64 maxBytes) {
  QFile file(path);
  // The size is tested before reading, so an oversized file is not loaded into memory.
  if (!file.open(QIODevice::ReadOnly) || file.size() > maxBytes) return std::nullopt;
  QByteArray bytes = file.readAll();
  // readAll() can return part of the content on a failure, which must not pass for the whole file.
  if (file.error() != QFileDevice::NoError) return std::nullopt;
  return bytes;
}

// QSaveFile replaces the target only on commit, so a failed write leaves the earlier file as it
// was.
bool writeFile(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()) {
    return true;
  }
  logE(QStringLiteral("Не удалось сохранить изображение в кеш"), file.errorString());
  return false;
}

// A missing field becomes an empty validator, for which the download sends no condition.
QByteArray textField(const Json& meta, const char* key) {
  return jsonString(meta, key).value_or(QString()).toUtf8();
}

struct Meta {
  QDateTime checkedAt;
  ImageValidators validators;
};

// None when the file is missing or not what `writeMeta` writes; a checked time that is not a
// valid moment up to now cannot be trusted either.
std::optional<Meta> readMeta(const QString& path) {
  const auto text = readFile(metaPath(path), 64 * 1024);
  if (!text) return std::nullopt;
  try {
    const Json meta = parseJsonDocument(*text);
    // Anything other than a JSON object takes the same path as an object without the field.
    const auto checked = meta.is_object() ? meta.find("checkedAt") : meta.end();
    if (checked == meta.end() || !checked->is_number_integer()) return std::nullopt;
    const QDateTime checkedAt = QDateTime::fromMSecsSinceEpoch(checked->get<qint64>(), Qt::UTC);
    // A time ahead of the clock would give a negative age, and the file would pass as fresh until
    // the clock caught up.
    if (!checkedAt.isValid() || checkedAt > clock().now()) return std::nullopt;
    return Meta{checkedAt, {textField(meta, "etag"), textField(meta, "lastModified")}};
  } catch (const FormatError&) {
    return std::nullopt;
  }
}

// With `decode` the whole image is read; without, only its header is checked, which is cheap
// enough for every file read from disk.
bool isImage(const QByteArray& bytes, bool decode) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  if (!reader.canRead()) return false;
  const QSize size = reader.supportsOption(QImageIOHandler::Size) ? reader.size() : QSize();
  // A format that can tell its size but reports none here has a damaged header.
  if (reader.supportsOption(QImageIOHandler::Size) && !size.isValid()) return false;
  if (!decode) return true;
  // Every byte is still read; a format that scales while decoding (JPEG) does it at an eighth
  // of its size, in a fraction of the time and memory of the full picture.
  if (size.isValid() && reader.supportsOption(QImageIOHandler::ScaledSize)) {
    // A 1920x1080 picture is read at 240x135. A side of 3 pixels would round to 0, so each side is
    // kept at 1 or more.
    reader.setScaledSize((size / kCheckScale).expandedTo(QSize(1, 1)));
  }
  return !reader.read().isNull();
}

struct Entry {
  QString path;
  qint64 bytes = 0;
  QDateTime checkedAt;
};

}  // namespace

ImageFileStore::ImageFileStore(QString directory, ImageCacheLimits limits)
    : directory_(std::move(directory)), limits_(limits) {}

// The hash gives 64 lowercase hex digits, the pattern by which evict() recognises its own files.
QString ImageFileStore::pathFor(const QString& url) const {
  const QByteArray hash = QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha256);
  return directory_ + QLatin1Char('/') + QString::fromLatin1(hash.toHex());
}

std::optional<StoredImage> ImageFileStore::read(const QString& url) const {
  const QString path = pathFor(url);
  if (!QFileInfo::exists(path)) return std::nullopt;
  const auto meta = readMeta(path);
  const auto bytes = readFile(path, limits_.maxFileBytes);
  // A missing checked time counts as too old, which is also why meta can be dereferenced safely
  // after the check below.
  const bool tooOld =
      !meta || meta->checkedAt.secsTo(clock().now()) > std::chrono::seconds(limits_.maxAge).count();
  if (tooOld || !bytes || !isImage(*bytes, false)) {
    remove(path);
    return std::nullopt;
  }
  return StoredImage{path, *bytes, meta->checkedAt, meta->validators};
}

// Stale means due for a check with the server, not unusable: read() still returns such an image
// until it passes the maximum age.
bool ImageFileStore::isStale(const StoredImage& image) const {
  return image.checkedAt.secsTo(clock().now()) > std::chrono::seconds(limits_.staleAfter).count();
}

bool ImageFileStore::decodes(const QByteArray& bytes) { return isImage(bytes, true); }

// The result tells whether the bytes are an image, not whether they reached the disk; a failed
// save is logged by writeFile(). Content that does not decode leaves an earlier version untouched.
bool ImageFileStore::write(const QString& url, const QByteArray& bytes,
                           const ImageValidators& validators) {
  // The full decode also catches a truncated body, whose header alone would look fine.
  if (!decodes(bytes)) return false;
  QDir().mkpath(directory_);
  const QString path = pathFor(url);
  // The image goes first: a file without its checked time is deleted when next read.
  if (writeFile(path, bytes)) writeMeta(path, validators);
  evict();
  return true;
}

void ImageFileStore::markChecked(const QString& url, const ImageValidators& validators) {
  writeMeta(pathFor(url), validators);
}

bool ImageFileStore::writeMeta(const QString& path, const ImageValidators& validators) const {
  const Json meta{{"checkedAt", clock().now().toMSecsSinceEpoch()},
                  {"etag", validators.etag.toStdString()},
                  {"lastModified", validators.lastModified.toStdString()}};
  return writeFile(metaPath(path), QByteArray::fromStdString(meta.dump()));
}

// Both files go together, so that neither is left without its partner.
void ImageFileStore::remove(const QString& path) const {
  QFile::remove(path);
  QFile::remove(metaPath(path));
}

// Works in two passes: the first drops orphans and expired images and adds up the rest, the second
// removes the longest unchecked ones until the total fits.
void ImageFileStore::evict() const {
  static const QRegularExpression imageName(QStringLiteral("^[0-9a-f]{64}$"));
  const QDir folder(directory_);
  const QDateTime now = clock().now();
  std::vector<Entry> kept;
  qint64 total = 0;
  for (const QFileInfo& file : folder.entryInfoList(QDir::Files)) {
    const QString name = file.fileName();
    const QString image = name.endsWith(kMetaSuffix) ? name.chopped(kMetaSuffix.size()) : name;
    // Files with other names in the folder are neither counted nor deleted.
    if (!imageName.match(image).hasMatch()) continue;
    if (image != name) {
      // A checked time whose image is gone.
      if (!folder.exists(image)) QFile::remove(file.filePath());
      continue;
    }
    const auto meta = readMeta(file.filePath());
    if (!meta || meta->checkedAt.secsTo(now) > std::chrono::seconds(limits_.maxAge).count()) {
      remove(file.filePath());
      continue;
    }
    // The checked-time file is charged to its image, since both are freed together.
    const qint64 bytes = file.size() + QFileInfo(metaPath(file.filePath())).size();
    kept.push_back({file.filePath(), bytes, meta->checkedAt});
    total += bytes;
  }
  // The order follows the last check with the server, not the last time the image was shown.
  std::sort(kept.begin(), kept.end(),
            [](const Entry& a, const Entry& b) { return a.checkedAt < b.checkedAt; });
  // With a limit of 100 and three entries of 40, the total of 120 drops to 80 after the oldest is
  // removed, and the loop stops there.
  for (auto entry = kept.begin(); total > limits_.maxTotalBytes && entry != kept.end(); ++entry) {
    remove(entry->path);
    total -= entry->bytes;
  }
}

}  // namespace gs
