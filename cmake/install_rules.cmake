# What `cmake --install` puts where: the programs under bin, their manual pages (gzipped, as
# man finds them and as Debian's policy asks) and, for packages, the copyright and changelog.
# `cmake --install --strip` strips the programs; the packages are always stripped.
include(GNUInstallDirs)

if(WIN32)
  # The Windows zip holds the program and its short README side by side.
  install(TARGETS keldomar RUNTIME DESTINATION .)
  install(FILES packaging/README-windows.txt DESTINATION . RENAME README.txt)
  return()
endif()

install(TARGETS keldomar doscmd RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

find_program(GZIP_PROGRAM gzip REQUIRED)
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/keldomar)

# Makes `output` (a .gz in the build tree) from `input` with its @PROJECT_VERSION@ filled in;
# -n keeps the name and time out, so the same sources give the same bytes.
function(keldomar_gzipped input output)
  get_filename_component(name ${input} NAME_WLE)
  set(filled ${PROJECT_BINARY_DIR}/filled/${name})
  configure_file(${input} ${filled} @ONLY)
  add_custom_command(OUTPUT ${output}
    COMMAND ${GZIP_PROGRAM} -9n -c ${filled} > ${output}
    DEPENDS ${filled} ${input}
    VERBATIM)
endfunction()

set(gzipped)
foreach(page keldomar doscmd)
  set(out ${PROJECT_BINARY_DIR}/man/${page}.1.gz)
  file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/man)
  keldomar_gzipped(${PROJECT_SOURCE_DIR}/man/${page}.1.in ${out})
  list(APPEND gzipped ${out})
  install(FILES ${out} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

set(changelog ${PROJECT_BINARY_DIR}/doc/changelog.gz)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/doc)
keldomar_gzipped(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${changelog})
list(APPEND gzipped ${changelog})
add_custom_target(install_documents ALL DEPENDS ${gzipped})

install(FILES packaging/copyright ${changelog} DESTINATION ${doc_dir})
