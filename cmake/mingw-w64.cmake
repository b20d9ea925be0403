# Cross-builds the Windows program with Debian's MinGW-w64 GCC (posix thread model: std::thread
# and the coroutine code need it) against the SDK that scripts/windows-sdk prepares.
# Configure with -DGS_WINDOWS_SDK=<sdk folder>; scripts/build windows does.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(GS_MINGW x86_64-w64-mingw32)
# The unsuffixed compilers default to the win32 thread model: name the posix ones.
set(CMAKE_C_COMPILER /usr/bin/${GS_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER /usr/bin/${GS_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER /usr/bin/${GS_MINGW}-windres)
set(CMAKE_AR /usr/bin/${GS_MINGW}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB /usr/bin/${GS_MINGW}-gcc-ranlib-posix CACHE FILEPATH "")

set(GS_WINDOWS_SDK "$ENV{GS_WINDOWS_SDK}" CACHE PATH "The cross SDK (scripts/windows-sdk)")
if(NOT IS_DIRECTORY "${GS_WINDOWS_SDK}")
  message(FATAL_ERROR "GS_WINDOWS_SDK must name the cross SDK (scripts/windows-sdk prints it)")
endif()
# try_compile projects read this file again without the cache.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES GS_WINDOWS_SDK)

# Libraries, headers and packages come from the SDK and MinGW only: a Linux header or .pc file
# found by mistake would build a program that cannot run.
set(CMAKE_FIND_ROOT_PATH /usr/${GS_MINGW} "${GS_WINDOWS_SDK}")
set(CMAKE_PREFIX_PATH "${GS_WINDOWS_SDK}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} "${GS_WINDOWS_SDK}/lib/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# Qt's host tools (moc, rcc, uic) are Debian's.
set(QT_HOST_PATH /usr CACHE PATH "")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "")

# ctest and gtest_discover_tests run the programs through Wine.
get_filename_component(GS_SOURCE_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR "${GS_SOURCE_ROOT}/scripts/wine;${GS_WINDOWS_SDK}")
