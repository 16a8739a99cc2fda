# Run by CPack after the install step, before it packs: files that only the Debian package
# carries, so that neither `cmake --install` nor the tarball gets them.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(overrides ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/share/lintian/overrides)
  file(MAKE_DIRECTORY ${overrides})
  file(COPY_FILE ${CPACK_KELDOMAR_SOURCE_DIR}/packaging/lintian-overrides ${overrides}/keldomar)
  file(CHMOD ${overrides}/keldomar PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endif()
