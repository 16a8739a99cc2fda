# End-to-end runs of the Windows program under Wine: a POSIX test binary drives
# `wine keldomar.exe` in a pseudo-terminal, read through libvterm. KELDOMAR_WINDOWS_BUILD
# names the Windows build folder (build/windows) whose programs are run; WINEPREFIX comes
# from the environment (scripts/test_windows.sh makes one per run of the suite).
find_program(KELDOMAR_WINE_PROGRAM NAMES wine wine64 wine-stable REQUIRED)
# Wine is started without address space randomisation (see cmake/mingw-w64-x86_64.cmake).
find_program(KELDOMAR_SETARCH_PROGRAM setarch REQUIRED)
file(GLOB wine_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/windows/wine/*.cc)
add_executable(wine_tests ${wine_sources})
target_link_libraries(wine_tests PRIVATE test_support GTest::gtest_main)
target_compile_definitions(wine_tests PRIVATE
  WINE_PROGRAM="${KELDOMAR_WINE_PROGRAM}"
  SETARCH_PROGRAM="${KELDOMAR_SETARCH_PROGRAM}"
  WINDOWS_KELDOMAR="${KELDOMAR_WINDOWS_BUILD}/src/keldomar.exe"
  WINDOWS_DUKE3D="${KELDOMAR_WINDOWS_BUILD}/tests/duke3d.exe"
  WINDOWS_CONSOLE_STATE="${KELDOMAR_WINDOWS_BUILD}/tests/console_state.exe"
  WINDOWS_CONSOLE_BREAK="${KELDOMAR_WINDOWS_BUILD}/tests/console_break.exe")
# Labelled so that the other test presets leave them out: they need the prefix that
# scripts/test_windows.sh makes.
gtest_discover_tests(wine_tests DISCOVERY_TIMEOUT 60
  PROPERTIES TIMEOUT 120 ENVIRONMENT WINEDEBUG=-all LABELS wine)
