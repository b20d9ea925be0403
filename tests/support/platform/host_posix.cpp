#include "host.h"

namespace gs::test {

bool runsUnderWine() { return false; }

}  // namespace gs::test
