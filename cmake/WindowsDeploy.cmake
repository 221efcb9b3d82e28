# The viewer for Windows beside what it needs to start, as windeployqt (which does not run on
# Linux) would lay it out: Qt's DLLs, the windows platform plugin and styles, the German Qt
# texts, MinGW's C and C++ runtime DLLs, and a qt.conf that tells Qt where they are. The build
# lays them into bin/ beside avr-pagora.exe and the window's tests (which also get Qt6Test and
# the offscreen platform); the installation (cmake --install, which the setup program packs)
# takes what a user needs.

# MinGW's runtime DLLs, as the compiler finds them.
set(PAGORA_MINGW_RUNTIME_DLLS)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
    OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${found}" OR NOT EXISTS "${found}")
    message(FATAL_ERROR "MinGW runtime ${dll} not found")
  endif()
  file(REAL_PATH "${found}" found)
  list(APPEND PAGORA_MINGW_RUNTIME_DLLS ${found})
endforeach()

# The German texts of Qt's own dialogs and buttons, from the build machine's Qt (the .qm files
# are the same for every platform).
find_file(PAGORA_QTBASE_DE qtbase_de.qm PATHS /usr/share/qt6/translations NO_DEFAULT_PATH
  NO_CMAKE_FIND_ROOT_PATH)
if(NOT PAGORA_QTBASE_DE)
  message(FATAL_ERROR "qtbase_de.qm not found (Debian package qt6-translations-l10n)")
endif()

set(PAGORA_QT_CONF ${CMAKE_CURRENT_BINARY_DIR}/qt.conf)
file(WRITE ${PAGORA_QT_CONF} "[Paths]\nPrefix = .\nPlugins = .\nTranslations = translations\n")

set(PAGORA_QT_DLLS $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>)
set(PAGORA_WINDOWS_PLATFORM $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>)
set(PAGORA_WINDOWS_STYLE $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin>)

set(bin ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
set(PAGORA_BUILD_DEPLOY_COMMANDS
  COMMAND ${CMAKE_COMMAND} -E make_directory ${bin}/platforms ${bin}/styles ${bin}/translations
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PAGORA_QT_DLLS} ${PAGORA_MINGW_RUNTIME_DLLS}
    ${PAGORA_QT_CONF} ${bin}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PAGORA_WINDOWS_PLATFORM} ${bin}/platforms
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PAGORA_WINDOWS_STYLE} ${bin}/styles
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PAGORA_QTBASE_DE} ${bin}/translations)
if(PAGORA_BUILD_TESTS)
  find_package(Qt6 REQUIRED COMPONENTS Test)
  list(APPEND PAGORA_BUILD_DEPLOY_COMMANDS
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:Qt6::Test> ${bin}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different
      $<TARGET_FILE:Qt6::QOffscreenIntegrationPlugin> ${bin}/platforms)
endif()
add_custom_target(pagora_windows_runtime ALL ${PAGORA_BUILD_DEPLOY_COMMANDS}
  COMMENT "Laying Qt and the MinGW runtime beside the Windows programs" VERBATIM)

# What the setup program installs, into one folder: the two programs, the runtime, the texts,
# the examples, the licence and Qt's notice.
install(TARGETS avr-pagora RUNTIME DESTINATION .)
if(TARGET pagora-info)
  install(TARGETS pagora-info RUNTIME DESTINATION .)
endif()
install(FILES ${PAGORA_QT_DLLS} ${PAGORA_MINGW_RUNTIME_DLLS} ${PAGORA_QT_CONF} DESTINATION .)
install(FILES ${PAGORA_WINDOWS_PLATFORM} DESTINATION platforms)
install(FILES ${PAGORA_WINDOWS_STYLE} DESTINATION styles)
install(FILES ${PAGORA_QTBASE_DE} DESTINATION translations)
install(FILES ${PROJECT_SOURCE_DIR}/examples/blink-atmega8.hex
  ${PROJECT_SOURCE_DIR}/examples/blink-atmega8.eep
  ${PROJECT_SOURCE_DIR}/examples/blink-atmega8.elf
  ${PROJECT_SOURCE_DIR}/examples/blink-attiny85.hex
  ${PROJECT_SOURCE_DIR}/examples/blink-attiny85.eep
  ${PROJECT_SOURCE_DIR}/examples/blink-attiny85.elf
  ${PROJECT_SOURCE_DIR}/examples/tables-atmega328p.hex
  ${PROJECT_SOURCE_DIR}/examples/tables-atmega328p.elf
  DESTINATION examples)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/windows/Qt-NOTICE.txt
  /usr/share/common-licenses/LGPL-3 DESTINATION licenses)
