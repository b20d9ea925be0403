# Puts beside the installed program what it loads from the SDK and the MinGW runtime. There is
# no windeployqt here: the libraries are the imports of the program and its plug-ins, read with
# objdump at install time, so the list follows the build.

set(GS_MINGW_RUNTIME_DIRS /usr/lib/gcc/x86_64-w64-mingw32/12-posix /usr/x86_64-w64-mingw32/lib)

# The plug-ins Qt loads by name: the window system (and the offscreen one, for a check of the
# installation without a screen), the image formats of the backend's pictures
# (the SVG icons included), the TLS backend and the SVG icon engine. Qt looks for them in
# folders of their kind beside the program.
set(GS_QT_PLUGINS
  platforms/qwindows.dll platforms/qoffscreen.dll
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
  set(GS_DEPLOY_OBJDUMP \"${CMAKE_OBJDUMP}\")
  set(GS_DEPLOY_EXECUTABLES \"$<TARGET_FILE:guest-screen>\" \"$<TARGET_FILE:guest-screen-autostart>\")
  set(GS_DEPLOY_MODULES \"${GS_PLUGIN_FILES}\")
  set(GS_DEPLOY_DIRS \"${GS_WINDOWS_SDK}/bin;${GS_MINGW_RUNTIME_DIRS}\")
  set(GS_DEPLOY_DESTINATION ${CMAKE_INSTALL_BINDIR})
")
install(SCRIPT windows/deploy_runtime.cmake)
