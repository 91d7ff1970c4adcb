# The Debian package: `cmake --build build --target package` writes
# vr6200_<version>_<arch>.deb into the build folder. The programs install
# their own files (src/*/CMakeLists.txt); this adds the desktop entry, the
# icon, the manual pages, the bash completion and the package's documents.
# The version is the project's (the same the programs' --version prints).

set(VR6200_PACKAGE_MAINTAINER "vr6200 maintainers <maintainers@users.noreply.c-seed-254a2a56.example>"
    CACHE STRING "Maintainer field of the Debian package")

set(package_source ${PROJECT_SOURCE_DIR}/packaging)
set(package_build ${PROJECT_BINARY_DIR}/packaging)

install(FILES ${package_source}/vr6200.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${package_source}/vr6200.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${package_source}/vr6200-cli.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME vr6200-cli)
install(FILES ${package_source}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Manual pages and the changelog, compressed as Debian wants them (gzip -9n:
# no name or time stamp, so that the same input gives the same bytes).
string(TIMESTAMP VR6200_PACKAGE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${package_source}/changelog.in ${package_build}/changelog @ONLY)
set(compressed "")
foreach(page vr6200.1 vr6200-cli.1 vr6200-unitsim.1)
  set(VERSION ${PROJECT_VERSION})
  configure_file(${package_source}/man/${page} ${package_build}/man/${page} @ONLY)
  list(APPEND compressed ${package_build}/man/${page})
endforeach()
list(APPEND compressed ${package_build}/changelog)
set(compressed_outputs "")
foreach(file ${compressed})
  add_custom_command(OUTPUT ${file}.gz COMMAND gzip -9nkf ${file} DEPENDS ${file} VERBATIM)
  list(APPEND compressed_outputs ${file}.gz)
endforeach()
add_custom_target(vr6200_package_files ALL DEPENDS ${compressed_outputs})
install(FILES ${package_build}/man/vr6200.1.gz ${package_build}/man/vr6200-cli.1.gz
              ${package_build}/man/vr6200-unitsim.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${package_build}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vr6200)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${VR6200_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VR6200_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "engineering tool for VR-6200 IP intercom installations")
# The long description; CPack indents it and marks the empty line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Sets up a VR-6200 intercom system of up to 80 units on one LAN: finds
units by UDP broadcast and rewrites their network addresses, edits the
whole system configuration and keeps it on disk, uploads and downloads it
to and from all units at once over HTTP, changes passwords and sets clocks
on every unit.

The package holds the desktop program (vr6200), the command-line program
(vr6200-cli) and a unit simulator for trying both on loopback
(vr6200-unitsim).")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Library dependencies come from dpkg-shlibdeps; the Qt platform plugins are
# loaded at run time, so the desktop program names them itself.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
include(CPack)
