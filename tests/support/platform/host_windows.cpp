#include "host.h"

#include <windows.h>

namespace gs::test {

// Wine's own ntdll exports its version; Windows' does not.
bool runsUnderWine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

}  // namespace gs::test
