#include "support/platform/instance_socket.h"

#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>

namespace gs {

namespace {

QString digestOf(const QString& directory) {
  const QByteArray digest = QCryptographicHash::hash(QDir::cleanPath(directory).toUtf8(), QCryptographicHash::Sha1);
  return QString::fromLatin1(digest.toHex().left(24));
}

}  // namespace

#ifdef Q_OS_WIN

QString instanceSocketName(const QString& appDataDir) {
  return QStringLiteral("guest-screen-") + digestOf(appDataDir.toLower());
}

#else

// A socket path must fit sockaddr_un (108 bytes with its terminator); a longer directory falls
// back to the user's runtime directory, which only the user may enter.
QString instanceSocketName(const QString& appDataDir) {
  constexpr qsizetype kMaxPathBytes = 100;
  const QString inside = QDir(appDataDir).filePath(QStringLiteral("display.socket"));
  if (inside.toUtf8().size() <= kMaxPathBytes) return inside;
  const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  return QDir(runtime).filePath(QStringLiteral("guest-screen-%1.socket").arg(digestOf(appDataDir)));
}

#endif

}  // namespace gs
