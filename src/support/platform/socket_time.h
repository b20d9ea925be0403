#pragma once

// struct timeval, the time limit that socket libraries take: declared by the socket headers
// on Windows and by <sys/time.h> elsewhere.
#ifdef _WIN32
#include <winsock2.h>
#else
#include <sys/time.h>
#endif

#include <chrono>

namespace gs {

inline timeval timevalOf(std::chrono::milliseconds limit) {
  using Seconds = decltype(timeval::tv_sec);
  using Microseconds = decltype(timeval::tv_usec);
  return timeval{static_cast<Seconds>(limit.count() / 1000),
                 static_cast<Microseconds>((limit.count() % 1000) * 1000)};
}

}  // namespace gs
