#include "child_process.h"

#include <QDir>

namespace gs::test {

namespace {

constexpr char kLocalData[] = "/AppData/Local";

// Variable and folder below `home`; the Windows names are harmless elsewhere. The XDG folders
// follow the Windows layout, so that settings and data sit in one place on both.
const std::pair<const char*, const char*> kUserFolders[] = {
    {"HOME", ""},
    {"XDG_CONFIG_HOME", kLocalData},
    {"XDG_DATA_HOME", kLocalData},
    {"XDG_CACHE_HOME", "/.cache"},
    {"USERPROFILE", ""},
    {"APPDATA", "/AppData/Roaming"},
    {"LOCALAPPDATA", kLocalData},
};

}  // namespace

QProcessEnvironment isolatedEnvironment(const QString& home, const char* qpaPlatform) {
  auto env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", qpaPlatform);
  for (const auto& [name, below] : kUserFolders) {
    env.insert(name, QDir::toNativeSeparators(home + below));
  }
  return env;
}

void isolateThisProcess(const QString& home) {
  for (const auto& [name, below] : kUserFolders) {
    const QString folder = home + below;
    QDir().mkpath(folder);
    qputenv(name, QDir::toNativeSeparators(folder).toUtf8());
  }
}

QString localDataDir(const QString& home) { return home + kLocalData; }

EndRequest usualEndRequest() { return endRequests().front(); }

}  // namespace gs::test
