/*
 * Turns a text into a prefixed Base64 string holding its encrypted bytes, and back. protect() and
 * unprotect() deal only with the text form; seal() and open() do the encryption, through DPAPI on
 * Windows and libsodium elsewhere. In the libsodium branch both take their key from storageKey(),
 * which creates or replaces the key file only when sealing. Failure to seal throws StateError,
 * while failure to open yields no value, so a caller can treat it as a missing credential.
 */
#include "support/platform/protected_data.h"

#include "support/errors.h"
#include "support/logger/log.h"
#include "support/platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#include <dpapi.h>
#else
#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>
#endif

namespace gs {

namespace {

// Marks a protected value; unprotect() cuts off exactly this prefix, so values already stored
// depend on it staying the same.
const QString kPrefix = QStringLiteral("gs-protected:v1:");

#ifdef Q_OS_WIN

QByteArray seal(const QByteArray& plain) {
  DATA_BLOB in{static_cast<DWORD>(plain.size()), reinterpret_cast<BYTE*>(const_cast<char*>(plain.data()))};
  DATA_BLOB out{};
  // With UI forbidden the call fails instead of showing a prompt.
  if (!CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) {
    throw StateError(QStringLiteral("CryptProtectData failed"));
  }
  QByteArray sealed(reinterpret_cast<const char*>(out.pbData), static_cast<int>(out.cbData));
  // DPAPI allocates the output itself, so it is copied first and then released with LocalFree.
  LocalFree(out.pbData);
  return sealed;
}

std::optional<QByteArray> open(const QByteArray& sealed) {
  DATA_BLOB in{static_cast<DWORD>(sealed.size()), reinterpret_cast<BYTE*>(const_cast<char*>(sealed.data()))};
  DATA_BLOB out{};
  if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) {
    return std::nullopt;
  }
  QByteArray plain(reinterpret_cast<const char*>(out.pbData), static_cast<int>(out.cbData));
  LocalFree(out.pbData);
  return plain;
}

constexpr bool kKeyFile = false;

#else

QString keyPath() { return QDir(Paths::appDataDir()).filePath(QStringLiteral("storage.key")); }

QByteArray readKey(const QString& path) {
  QFile file(path);
  // A missing or unreadable file gives an empty key, which storageKey() tells from a usable one by
  // its size.
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

QByteArray freshKey() {
  QByteArray key(crypto_secretbox_KEYBYTES, '\0');
  randombytes_buf(key.data(), static_cast<size_t>(key.size()));
  return key;
}

// Created with O_EXCL and mode 0600 so the key is never readable by others, not even briefly.
// False when the file is there already.
bool writeNewKeyFile(const QString& path, const QByteArray& key) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  if (fd < 0) return false;
  const bool written = ::write(fd, key.constData(), static_cast<size_t>(key.size())) == key.size();
  ::close(fd);
  // A short write counts as a failure, and the partial file is removed so that it is not taken for
  // a key later.
  if (!written) {
    QFile::remove(path);
    throw StateError(QStringLiteral("Cannot write the storage key file %1").arg(path));
  }
  return true;
}

QByteArray createKey(const QString& path) {
  QDir().mkpath(QFileInfo(path).path());
  const QByteArray key = freshKey();
  return writeNewKeyFile(path, key) ? key : readKey(path);  // another writer created it first
}

// What the old key protected cannot be read any more and is obtained again (tokens by a new
// login); keeping the key would make every protected write fail for good. The new key is moved
// over the old one, so a reader sees one whole key or the other.
QByteArray replaceUnusableKey(const QString& path, qsizetype size) {
  logTaggedError(QStringLiteral("ProtectedData"),
                 QStringLiteral("the storage key file %1 holds %2 bytes instead of %3; it is "
                                "replaced by a new key, and what it protected is obtained again")
                     .arg(path)
                     .arg(size)
                     .arg(crypto_secretbox_KEYBYTES));
  // It lies in the same directory, so the rename stays within one file system and can replace the
  // old file in one step.
  const QString temporary = path + QStringLiteral(".new");
  // A file left by an interrupted replacement would make the exclusive creation below fail.
  QFile::remove(temporary);
  const QByteArray key = freshKey();
  if (!writeNewKeyFile(temporary, key) ||
      ::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) != 0) {
    QFile::remove(temporary);
    throw StateError(QStringLiteral("Cannot replace the storage key file %1").arg(path));
  }
  return key;
}

QByteArray storageKey(bool create) {
  if (sodium_init() < 0) throw StateError(QStringLiteral("libsodium cannot be initialised"));
  const QString path = keyPath();
  QByteArray key = readKey(path);
  // Only a caller about to seal may change the file. A missing file is created, while an existing
  // one that yields, say, 10 bytes instead of 32 is replaced.
  if (create && key.size() != crypto_secretbox_KEYBYTES) {
    key = QFileInfo::exists(path) ? replaceUnusableKey(path, key.size()) : createKey(path);
  }
  // The size is checked again because createKey() may return what another writer has stored so
  // far; a partial key comes back as empty.
  return key.size() == crypto_secretbox_KEYBYTES ? key : QByteArray();
}

QByteArray seal(const QByteArray& plain) {
  const QByteArray key = storageKey(true);
  if (key.isEmpty()) throw StateError(QStringLiteral("The storage key file is unusable"));
  // Layout: nonce, authentication tag, ciphertext. A 5-byte text takes 24 + 16 + 5 = 45 bytes.
  QByteArray sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), '\0');
  auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
  // Each sealing draws a new random nonce, since using one twice under the same key would break
  // the encryption. It is stored in front because opening needs it.
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                        reinterpret_cast<const unsigned char*>(plain.constData()),
                        static_cast<unsigned long long>(plain.size()), nonce,
                        reinterpret_cast<const unsigned char*>(key.constData()));
  return sealed;
}

std::optional<QByteArray> open(const QByteArray& sealed) {
  const QByteArray key = storageKey(false);
  const qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
  // Anything shorter than nonce and tag cannot be a sealed value, and the subtraction below would
  // give a negative size.
  if (key.isEmpty() || sealed.size() < overhead) return std::nullopt;
  QByteArray plain(sealed.size() - overhead, '\0');
  const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.constData());
  // The tag is verified as well, so altered data or another key ends here rather than giving
  // garbage.
  if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                 nonce + crypto_secretbox_NONCEBYTES,
                                 static_cast<unsigned long long>(sealed.size() - crypto_secretbox_NONCEBYTES),
                                 nonce, reinterpret_cast<const unsigned char*>(key.constData())) != 0) {
    return std::nullopt;
  }
  return plain;
}

constexpr bool kKeyFile = true;

#endif

}  // namespace

QString ProtectedData::protect(const QString& plain) {
  return kPrefix + QString::fromLatin1(seal(plain.toUtf8()).toBase64());
}

bool ProtectedData::isProtected(const QString& stored) { return stored.startsWith(kPrefix); }

bool ProtectedData::usesKeyFile() { return kKeyFile; }

std::optional<QString> ProtectedData::unprotect(const QString& stored) {
  // A value without the prefix counts as plain and comes back unchanged, so callers can pass
  // either form.
  if (!isProtected(stored)) return stored;
  const auto plain = open(QByteArray::fromBase64(stored.mid(kPrefix.size()).toLatin1()));
  if (!plain) return std::nullopt;
  return QString::fromUtf8(*plain);
}

}  // namespace gs
