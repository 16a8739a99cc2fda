# The tests of the Windows build, cross-built and run under Wine (CMAKE_CROSSCOMPILING_EMULATOR
# from the toolchain file). Included from tests/CMakeLists.txt on Windows only.
find_package(GTest QUIET)
if(NOT GTest_FOUND)
  set(KELDOMAR_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources to build")
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  add_subdirectory(${KELDOMAR_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  foreach(target gtest gtest_main gmock)
    # GoogleTest's own warnings are not ours to fix.
    target_compile_options(${target} PRIVATE -w)
    if(NOT TARGET GTest::${target})
      add_library(GTest::${target} ALIAS ${target})
    endif()
  endforeach()
endif()
include(GoogleTest)

# Test files that need what only POSIX has (pseudo-terminals, libvterm, posix_spawn,
# doscmd) say so by name, as the sources do: *_posix.cc and *_posix_test.cc stay out.
set(posix_only "_posix(_test)?\\.cc$")

file(GLOB support_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/support/*.cc)
list(FILTER support_sources EXCLUDE REGEX "${posix_only}")
add_library(test_support STATIC ${support_sources})
target_include_directories(test_support PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(test_support PUBLIC launcher GTest::gtest)
# The few POSIX calls the shared test fixtures make, in Windows terms.
target_compile_options(test_support PUBLIC
  -include ${CMAKE_CURRENT_SOURCE_DIR}/windows/posix_shim.h)
target_compile_definitions(test_support PUBLIC
  KELDOMAR_BIN="$<TARGET_FILE:keldomar>"
  FIXTURES_DIR="Z:${CMAKE_CURRENT_SOURCE_DIR}/fixtures")

# The stand-in game for the runs under Wine: records its command line.
add_executable(duke3d_stand_in ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/win/duke3d.cc)
set_target_properties(duke3d_stand_in PROPERTIES OUTPUT_NAME duke3d)
# What a program leaves in the console, for the runs that check the launcher restores it.
add_executable(console_state ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/win/console_state.cc)
# Ctrl-Break, which no terminal can type into Wine's console, sent through the console.
add_executable(console_break ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/win/console_break.cc)
target_link_options(console_break PRIVATE -municode)

file(GLOB unit_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/unit/*.cc)
list(FILTER unit_sources EXCLUDE REGEX "${posix_only}")
file(GLOB native_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/windows/native/*.cc)

foreach(binary IN ITEMS unit_tests windows_tests)
  if(binary STREQUAL "unit_tests")
    add_executable(${binary} ${unit_sources})
  else()
    add_executable(${binary} ${native_sources})
  endif()
  target_link_libraries(${binary} PRIVATE test_support GTest::gtest_main GTest::gmock)
  add_dependencies(${binary} keldomar duke3d_stand_in)
  target_compile_definitions(${binary} PRIVATE
    DUKE3D_STAND_IN="$<TARGET_FILE:duke3d_stand_in>")
  # Listed when CTest runs, so that building needs no Wine.
  gtest_discover_tests(${binary} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT 120 ENVIRONMENT WINEDEBUG=-all)
endforeach()

