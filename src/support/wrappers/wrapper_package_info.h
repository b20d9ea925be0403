#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace gs {

// The application's version (from the build's project version) and build number (a build-time
// value). Reading before init fails.
class WrapperPackageInfo {
 public:
  // The values this build was made with; the build number is empty when none was given.
  static QString builtVersion();
  static QString builtBuildNumber();

  QCoro::Task<> init();
  QString getVersion() const;
  QString getBuildNumber() const;

 private:
  struct Info {
    QString version, buildNumber;
  };
  const Info& info() const;
  std::optional<Info> info_;
};

}  // namespace gs
