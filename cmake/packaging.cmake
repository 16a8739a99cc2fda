# Release packages made by CPack from the install rules (cmake/install_rules.cmake):
# `cpack -G DEB` and `cpack -G TGZ` on Linux, `cpack -G ZIP` from the Windows build.
# scripts/package.sh makes all three from clean builds.
set(CPACK_PACKAGE_NAME keldomar)
set(CPACK_PACKAGE_VENDOR "keldomar maintainers")
set(CPACK_PACKAGE_CONTACT "keldomar maintainers <keldomar@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "DOS-style launcher for Duke3D with the KELDOMAR patch")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "keldomar shows a DOS-style menu on an 80 x 25 screen in the terminal to start\n"
    "Duke3D with the KELDOMAR patch, with or without a user map, start the plain\n"
    "game, write a RUNIT.BAT that repeats a patched launch, back up the art files\n"
    "and show help. It comes with doscmd, a small DOS-style command interpreter\n"
    "(copy, DIR, pause, echo, batch files) that runs its command lines and starts\n"
    "a DOS game in DOSBox.")
# Every package unpacks into one folder named after it and its version.
set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_GENERATOR "")

# Debian: the binaries are linked statically, so dpkg-shlibdeps finds no library to depend
# on; it still runs, so that a dynamic build gets its Depends from what it links.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Not "games": Debian keeps that section's programs in /usr/games.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS dosbox)
set(CPACK_KELDOMAR_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_KELDOMAR_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/deb_extras.cmake)

include(CPack)
