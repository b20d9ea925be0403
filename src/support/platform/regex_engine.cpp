/*
 * On Windows, switches the JIT off through an environment variable Qt reads.
 */
#include "support/platform/regex_engine.h"

#include <QtGlobal>

namespace gs {

void useThreadSafeRegexEngine() {
#ifdef Q_OS_WIN
  qputenv("QT_ENABLE_REGEXP_JIT", "0");
#endif
}

}  // namespace gs
