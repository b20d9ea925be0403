#include "support/platform/paths.h"
#include "test_env.h"

#include <QDir>

#include <gtest/gtest.h>

namespace gs {
namespace {

// A prefix laid out as `cmake --install` leaves it, and a build tree beside it.
TEST(Paths, ProgramAssetsAreBesideTheProgramElseUnderTheInstallationsShare) {
  const QDir root(test::testDocumentsDir());
  struct Case {
    const char* name;
    QStringList folders;  // created below root
    QString programDir;
    QString expected;
  };
  const Case cases[] = {
      {"installed", {"usr/bin", "usr/share/guest-screen"}, "usr/bin", "usr/share/guest-screen"},
      {"build tree", {"build/assets", "build/../share/guest-screen"}, "build", "build/assets"},
      {"neither", {"opt/bin"}, "opt/bin", "opt/bin/assets"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QDir caseRoot(root.filePath(c.name));
    for (const QString& folder : c.folders) ASSERT_TRUE(caseRoot.mkpath(folder));
    EXPECT_EQ(Paths::programAssetsDir(caseRoot.filePath(c.programDir)),
              caseRoot.filePath(c.expected));
  }
}

}  // namespace
}  // namespace gs
