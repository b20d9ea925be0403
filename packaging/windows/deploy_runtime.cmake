# Install-time part of deploy_mingw.cmake: copies beside the installed program every library
# that it, its plug-ins and those libraries import from the SDK and the MinGW runtime.
# Windows names imports without regard to case (Qt6Core.dll is imported as qt6core.dll), and
# this file system does regard it, so names are matched to the files in the folders by hand.
cmake_policy(PUSH)
cmake_policy(SET CMP0057 NEW)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND "${GS_DEPLOY_OBJDUMP}")

foreach(dir ${GS_DEPLOY_DIRS})
  file(GLOB dlls "${dir}/*.dll")
  foreach(dll ${dlls})
    get_filename_component(name "${dll}" NAME)
    string(TOLOWER "${name}" key)
    if(NOT DEFINED "gs_dll_${key}")
      set("gs_dll_${key}" "${dll}")
    endif()
  endforeach()
endforeach()

set(libraries)
set(scan ${GS_DEPLOY_MODULES})
while(scan)
  file(GET_RUNTIME_DEPENDENCIES
    EXECUTABLES ${GS_DEPLOY_EXECUTABLES}
    LIBRARIES ${libraries}
    MODULES ${GS_DEPLOY_MODULES}
    DIRECTORIES ${GS_DEPLOY_DIRS}
    RESOLVED_DEPENDENCIES_VAR resolved
    UNRESOLVED_DEPENDENCIES_VAR unresolved
    PRE_EXCLUDE_REGEXES "^api-ms-" "^ext-ms-")
  set(scan)
  foreach(name ${resolved} ${unresolved})
    get_filename_component(name "${name}" NAME)
    string(TOLOWER "${name}" key)
    if(DEFINED "gs_dll_${key}" AND NOT "${gs_dll_${key}}" IN_LIST libraries)
      list(APPEND libraries "${gs_dll_${key}}")
      list(APPEND scan "${gs_dll_${key}}")
    endif()
  endforeach()
endwhile()

file(INSTALL ${libraries} DESTINATION "${CMAKE_INSTALL_PREFIX}/${GS_DEPLOY_DESTINATION}")
cmake_policy(POP)
