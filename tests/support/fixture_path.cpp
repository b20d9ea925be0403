#include "test_env.h"

#include <QDir>

namespace gs::test {

// Apart from the test runner's main, so that tools built on the fakes can find fixtures too.
QString fixturePath(const QString& name) { return QStringLiteral(GS_FIXTURES_DIR "/") + name; }

QString shippedAssetPath(const QString& name) {
  return QDir(QDir::cleanPath(QStringLiteral(GS_FIXTURES_DIR "/../../assets"))).filePath(name);
}

}  // namespace gs::test
