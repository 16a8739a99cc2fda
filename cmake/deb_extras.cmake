# Run by CPack after the install step, before it packs.
set(staged ${CPACK_TEMPORARY_INSTALL_DIRECTORY})
if(CPACK_GENERATOR STREQUAL "DEB")
  set(staged ${staged}/usr)
endif()

# The programs lose the sections that only say which compiler made them, as Debian's own
# packaging tools strip them.
if(CPACK_GENERATOR MATCHES "^(DEB|TGZ)$" AND CPACK_KELDOMAR_STRIP)
  foreach(program keldomar doscmd)
    execute_process(
      COMMAND ${CPACK_KELDOMAR_STRIP} --remove-section=.comment --remove-section=.note
              ${staged}/bin/${program}
      COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
endif()

# Files that only the Debian package carries, so that neither `cmake --install` nor the
# tarball gets them.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(overrides ${staged}/share/lintian/overrides)
  file(MAKE_DIRECTORY ${overrides})
  file(COPY_FILE ${CPACK_KELDOMAR_SOURCE_DIR}/packaging/lintian-overrides ${overrides}/keldomar)
  file(CHMOD ${overrides}/keldomar PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endif()
