// Writes the key-value store as fast as it can until it is killed. The storage test kills it
// mid-write and checks that the file is still whole.
#include "support/storage/prefs_store.h"

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  gs::PrefsStore store(QString::fromLocal8Bit(argv[1]));
  const QString bulk(20000, QChar('x'));
  for (int i = 0;; ++i) {
    store.set(QStringLiteral("key%1").arg(i % 50), bulk + QString::number(i));
    if (i == 0) {
      std::puts("writing");
      std::fflush(stdout);
    }
  }
}
