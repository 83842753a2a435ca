# The Debian package, built by CPack from what `cmake --install` puts in place (tools/package).
# CPack rather than dpkg-buildpackage: it packs the tree that the tests have just been run on
# without building it a second time (CI has two cores), it takes every install rule as it
# stands (fpstatus-decode and its manual page included), and the version comes from project().
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME fpstatus)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "fpstatus maintainers")
set(CPACK_PACKAGE_CONTACT "fpstatus maintainers <maintainers@users.noreply.c-seed-28f4ed97.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "decode and compose the status bytes of fiscal printers")
# CPack puts the summary first; this is the extended description, lines under 80 columns.
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "A desktop utility for service technicians of fiscal printers (cash-register\n"
  "printers). The printer reports its state in six status bytes: type them as\n"
  "hex into the field at the top of the window, and six lists tick the named\n"
  "condition of every set bit; tick a line, and the bytes are composed back.\n"
  "The window has Russian texts.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
find_program(FPSTATUS_DPKG dpkg)
if(FPSTATUS_DPKG)
  execute_process(COMMAND ${FPSTATUS_DPKG} --print-architecture
                  OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
# The package file, for the tests that install it.
set(FPSTATUS_DEB_FILE
    ${CPACK_PACKAGE_DIRECTORY}/fpstatus_${PROJECT_VERSION}_${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}.deb)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Libraries from the binaries; the fonts the window is laid out for (without DejaVu Sans
# Condensed three line texts are cut off).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-extra, fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Debian's own layout on top of the installed tree: compressed manual pages and changelog.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianLayout.cmake)
set(CPACK_FPSTATUS_CHANGELOG ${CMAKE_CURRENT_LIST_DIR}/changelog)
include(CPack)
