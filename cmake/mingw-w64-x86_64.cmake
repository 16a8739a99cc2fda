# Cross-building the Windows program with Debian's MinGW-w64 (g++-mingw-w64-x86-64).
# The posix thread model compiler gives std::thread and <mutex>; everything is linked
# statically so that the program needs no DLL beside it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_prefix x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_prefix}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_prefix}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_prefix}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${mingw_prefix})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Test programs run under Wine, both from CTest and when GoogleTest lists their tests.
# Without address space randomisation: now and then a randomised layout takes the fixed
# address Wine maps its shared user data at, and Wine ends before the program starts.
find_program(KELDOMAR_WINE NAMES wine wine64 wine-stable)
find_program(KELDOMAR_SETARCH setarch)
if(KELDOMAR_WINE AND KELDOMAR_SETARCH)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KELDOMAR_SETARCH} ${CMAKE_SYSTEM_PROCESSOR} -R ${KELDOMAR_WINE})
elseif(KELDOMAR_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KELDOMAR_WINE})
endif()
