# The Windows installation and its NSIS installer: the program with every library and Qt plug-in
# it loads, the fonts it draws with, a Start-menu entry, and a Startup entry that brings the
# display up at log-on and back after a crash.

# The Startup entry's program: the counterpart of the Linux autostart entry's shell loop.
add_executable(guest-screen-autostart WIN32 windows/guest_screen_autostart.cpp)
if(MINGW)
  target_link_options(guest-screen-autostart PRIVATE -municode)
endif()
install(TARGETS guest-screen-autostart RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Windows has none of the fonts the display draws with on Linux: the installation brings them,
# and the font loader registers them as the display's own.
set(GS_FONT_DIR /usr/share/fonts/truetype/dejavu CACHE PATH "Where the shipped fonts are taken from")
install(FILES "${GS_FONT_DIR}/DejaVuSans.ttf" "${GS_FONT_DIR}/DejaVuSans-Bold.ttf"
  DESTINATION ${CMAKE_INSTALL_DATADIR}/guest-screen/fonts)

if(MINGW)
  include(windows/deploy_mingw.cmake)
endif()

set(CPACK_GENERATOR NSIS)
# A 64-bit installer for a 64-bit program: into the 64-bit program folder, and it runs where
# no 32-bit layer is (a 64-bit-only Wine).
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_DISPLAY_NAME "Guest screen")
set(CPACK_NSIS_PACKAGE_NAME "Guest screen")
set(CPACK_NSIS_INSTALLED_ICON_NAME "bin\\\\guest-screen.exe")
set(CPACK_NSIS_EXECUTABLES_DIRECTORY ${CMAKE_INSTALL_BINDIR})
set(CPACK_PACKAGE_EXECUTABLES guest-screen "Guest screen")
# A fleet installs with /S: nothing may ask.
set(CPACK_NSIS_MODIFY_PATH OFF)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_CREATE_ICONS_EXTRA
  "CreateShortCut '$SMSTARTUP\\\\Guest screen.lnk' '$INSTDIR\\\\bin\\\\guest-screen-autostart.exe'")
set(CPACK_NSIS_DELETE_ICONS_EXTRA "Delete '$SMSTARTUP\\\\Guest screen.lnk'")
