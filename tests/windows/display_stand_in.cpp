// Stands in for guest-screen.exe beside the Startup entry's program: each start appends a line to
// the file named by GS_STAND_IN_STARTS, then the first start crashes, the second fails and the
// third ends in order.
#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <string>

int main() {
  const char* startsFile = std::getenv("GS_STAND_IN_STARTS");
  if (startsFile == nullptr) return 64;
  int starts = 0;
  {
    std::ifstream in(startsFile);
    for (std::string line; std::getline(in, line);) ++starts;
  }
  std::ofstream(startsFile, std::ios::app) << "started\n";
  switch (++starts) {
    case 1:
      // An unhandled access violation, as a crash of the display would end.
      RaiseException(EXCEPTION_ACCESS_VIOLATION, EXCEPTION_NONCONTINUABLE, 0, nullptr);
      return 70;
    case 2:
      return 2;
    default:
      return 0;
  }
}
