#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace gs {

// Protection at rest for credentials kept in per-user files: DPAPI on Windows, elsewhere a
// libsodium secretbox under a per-user key file (mode 0600) in the application-data directory.
class ProtectedData {
 public:
  // Text form of the protected value, marked so that it is told apart from a plain value.
  static QString protect(const QString& plain);
  static bool isProtected(const QString& stored);
  // The plain value, or none when it cannot be recovered (key lost, data damaged).
  static std::optional<QString> unprotect(const QString& stored);
  // Whether the key is a file of the display's own (not where the system keeps it).
  static bool usesKeyFile();
};

}  // namespace gs
