# Puts beside the installed program what it loads from the SDK and the MinGW runtime. There is
# no windeployqt here: the libraries are the imports of the program and its plug-ins, read with
# objdump at install time, so the list follows the build.

set(GS_MINGW_RUNTIME_DIRS /usr/lib/gcc/x86_64-w64-mingw32/12-posix /usr/x86_64-w64-mingw32/lib)

# The plug-ins Qt loads by name: the window system, the image formats of the backend's pictures
# (the SVG icons included), the TLS backend and the SVG icon engine. Qt looks for them in
# folders of their kind beside the program.
set(GS_QT_PLUGINS
  platforms/qwindows.dll
  imageformats/qgif.dll imageformats/qico.dll imageformats/qjpeg.dll imageformats/qsvg.dll
  imageformats/qtiff.dll imageformats/qwebp.dll
  tls/qschannelbackend.dll tls/qcertonlybackend.dll
  iconengines/qsvgicon.dll
  styles/qwindowsvistastyle.dll)
foreach(plugin ${GS_QT_PLUGINS})
  get_filename_component(kind ${plugin} DIRECTORY)
  install(FILES "${GS_WINDOWS_SDK}/plugins/${plugin}" DESTINATION ${CMAKE_INSTALL_BINDIR}/${kind})
  list(APPEND GS_PLUGIN_FILES "${GS_WINDOWS_SDK}/plugins/${plugin}")
endforeach()

install(CODE "
  set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
  set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
  set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND ${CMAKE_OBJDUMP})
  file(GET_RUNTIME_DEPENDENCIES
    EXECUTABLES \"$<TARGET_FILE:guest-screen>\" \"$<TARGET_FILE:guest-screen-autostart>\"
    MODULES ${GS_PLUGIN_FILES}
    DIRECTORIES \"${GS_WINDOWS_SDK}/bin\" ${GS_MINGW_RUNTIME_DIRS}
    RESOLVED_DEPENDENCIES_VAR libraries
    UNRESOLVED_DEPENDENCIES_VAR system
    # The system's own: Windows has them.
    PRE_EXCLUDE_REGEXES \"^api-ms-\" \"^ext-ms-\")
  file(INSTALL \${libraries} DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  message(STATUS \"Windows system libraries the program imports: \${system}\")
")
