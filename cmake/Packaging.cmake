# What `cmake --install` puts beside the executables, and the Debian package
# that CPack makes of it (./dev package).
#
# Nothing here is looked up by an absolute path at run time: the executables
# carry their message files, sample and icons in their code, so an install
# into any prefix (or a package unpacked anywhere) runs as it is. The files
# under share/ are generated from that same code at build time, never kept a
# second time in the sources.

set(VELMORA_PACKAGE_NAME velmora-dupwiz)
set(VELMORA_DATA_DIR ${CMAKE_INSTALL_DATADIR}/${VELMORA_PACKAGE_NAME})
set(VELMORA_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/${VELMORA_PACKAGE_NAME})
set(VELMORA_PACKAGING_OUT ${PROJECT_BINARY_DIR}/packaging)
set(VELMORA_PACKAGING_SRC ${PROJECT_SOURCE_DIR}/packaging)

# Directories made by an install are 0755 whatever the umask of the build.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The executables run at build time: a sanitized Debug build must not fail on
# the leak report of Qt's plugin loader.
set(velmora_run_env ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen LC_ALL=C)

# The sample installation's message files and configuration, written by
# `dupwiz-vault init --sample` itself: the templates an administrator starts
# from when an installation's database names its tables and fields otherwise.
set(sample ${VELMORA_PACKAGING_OUT}/sample)
set(sample_files ${sample}/installation.toml ${sample}/velmora.msg ${sample}/VELMORA_CUSTOM.MSG)
add_custom_command(
  OUTPUT ${sample_files}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${sample}
  COMMAND ${velmora_run_env} $<TARGET_FILE:dupwiz-vault> init ${sample} --sample
  DEPENDS dupwiz-vault
  COMMENT "Writing the sample's message files and configuration"
  VERBATIM)

# Manual pages from --help and the help of every command (help2man).
find_program(VELMORA_HELP2MAN help2man)
find_program(VELMORA_GZIP gzip REQUIRED)
set(man_pages)
if(VELMORA_HELP2MAN)
  foreach(program dupwiz dupwiz-vault)
    set(page ${VELMORA_PACKAGING_OUT}/man/${program}.1.gz)
    add_custom_command(
      OUTPUT ${page}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${VELMORA_PACKAGING_OUT}/man
      COMMAND ${velmora_run_env} ${PROJECT_SOURCE_DIR}/cmake/man-page.sh $<TARGET_FILE:${program}>
              ${VELMORA_PACKAGING_SRC}/${program}.h2m ${page}
      DEPENDS ${program} ${VELMORA_PACKAGING_SRC}/${program}.h2m ${PROJECT_SOURCE_DIR}/cmake/man-page.sh
      COMMENT "Writing the manual page ${program}(1)"
      VERBATIM)
    list(APPEND man_pages ${page})
  endforeach()
  install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  message(STATUS "help2man not found: no manual pages (./dev setup installs it)")
endif()

# Debian wants its changelog compressed at the highest level, without a time stamp.
set(changelog ${VELMORA_PACKAGING_OUT}/changelog.Debian.gz)
add_custom_command(
  OUTPUT ${changelog}
  COMMAND ${CMAKE_COMMAND} -E copy ${VELMORA_PACKAGING_SRC}/changelog ${VELMORA_PACKAGING_OUT}/changelog.Debian
  COMMAND ${VELMORA_GZIP} -9nf ${VELMORA_PACKAGING_OUT}/changelog.Debian
  DEPENDS ${VELMORA_PACKAGING_SRC}/changelog
  VERBATIM)

add_custom_target(velmora_install_files ALL DEPENDS ${sample_files} ${man_pages} ${changelog})

install(FILES ${sample_files} DESTINATION ${VELMORA_DATA_DIR})
install(DIRECTORY ${sample}/LANG DESTINATION ${VELMORA_DATA_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${VELMORA_PACKAGING_SRC}/copyright ${changelog}
        DESTINATION ${VELMORA_DOC_DIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${VELMORA_DOC_DIR})
install(FILES ${VELMORA_PACKAGING_SRC}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME ${VELMORA_PACKAGE_NAME})

# The Debian package. Qt and the other libraries come from Debian's own
# packages (dpkg-shlibdeps finds them); the SQLite driver is a plugin that no
# linker sees, and the window's platform plugins (xcb, offscreen) come with
# libqt6gui6.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${VELMORA_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Velmora Duplication Wizard developers <dupwiz@velmora.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Duplication Wizard of the Velmora PDM")
# The extended description: one line a line of the control file, under 80 columns.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
       "The wizard plans the duplication of an assembly, part or drawing of the"
       "Velmora PDM under new names, shows the plan, then copies the documents with"
       "their drawings, makes the copies reference each other and registers them as"
       "new PDM documents. Sources never change."
       "dupwiz runs the wizard on the command line or in a Qt window; dupwiz-vault"
       "creates, shows and checks local installations, with a sample product.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libqt6sql6-psql, libqt6sql6-odbc")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
