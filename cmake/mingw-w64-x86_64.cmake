# Cross-builds 64-bit Windows programs with Debian's MinGW-w64 compiler
# (g++-mingw-w64-x86-64-posix, the variant with POSIX threads, which std::thread needs), and runs
# them through Wine (wine64) wherever CMake or CTest has to run one: test discovery and the
# tests. Used by `make windows-test`:
#
#   cmake --preset windows -DPAGORA_QT_WINDOWS=QT-FOR-WINDOWS   (the preset names this file)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(PAGORA_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${PAGORA_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PAGORA_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${PAGORA_MINGW_TRIPLE}-windres)

# Libraries and headers come from the MinGW tree only (and from Qt for Windows, where
# PAGORA_QT_WINDOWS names its folder), never from the build machine's own; programs (the tools
# that run during the build) from the build machine. Debian's own Qt, of the same version,
# runs moc, rcc and uic.
# (The file is read more than once in a configuration: each root is added once.)
foreach(root /usr/${PAGORA_MINGW_TRIPLE} ${PAGORA_QT_WINDOWS})
  if(NOT root IN_LIST CMAKE_FIND_ROOT_PATH)
    list(APPEND CMAKE_FIND_ROOT_PATH ${root})
  endif()
endforeach()
if(PAGORA_QT_WINDOWS)
  set(QT_HOST_PATH /usr CACHE PATH "The build machine's Qt")
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "Its CMake files")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C and C++ runtime and the thread library: programs without Qt carry them (the project
# links them with -static, pagora_static_runtime); the viewer and its tests use the DLLs that
# Qt's own DLLs use, deployed beside them (cmake/WindowsDeploy.cmake).

# Wine runs the programs (Debian's wine64 package puts its loader outside PATH), and only in a
# Wine prefix named by WINEPREFIX, never in a user's own ~/.wine: `make windows-test` makes a
# temporary one.
find_program(PAGORA_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(PAGORA_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/run-under-wine ${PAGORA_WINE})
endif()

# Wine sees the build machine's file system as drive Z:, so the tests reach their data files
# there.
set(PAGORA_HOST_DRIVE "Z:" CACHE STRING "Drive under which the Windows programs see /")
