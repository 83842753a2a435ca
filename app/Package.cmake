# Two Debian packages from one build, made by CPack from what `cmake --install` puts in place
# (tools/package): `fpstatus`, the window, and `fpstatus-decode`, the command line alone,
# without Qt or fonts. Each install rule belongs to one of two components: cli/ installs into
# `decode`, everything else into `fpstatus` (the top CMakeLists.txt sets the default).
# CPack rather than dpkg-buildpackage: it packs the tree that the tests have just been run on
# without building it a second time (CI has two cores), and the version comes from project().
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL fpstatus decode)
set(CPACK_PACKAGE_NAME fpstatus)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The fpstatus developers")
set(CPACK_PACKAGE_CONTACT "fpstatus maintainers <maintainers@users.noreply.c-seed-28f4ed97.example>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
find_program(FPSTATUS_DPKG dpkg)
if(FPSTATUS_DPKG)
  execute_process(COMMAND ${FPSTATUS_DPKG} --print-architecture
                  OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SOURCE fpstatus)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# The window. Beyond the libraries that dpkg-shlibdeps finds in the program: the fonts it is
# laid out for (without DejaVu Sans Condensed three line texts are cut off), and the package
# of Qt's X11 platform plugin, which is loaded at run time, so shlibdeps cannot see it, and
# which Qt's own packages only recommend in some Debian releases. With these, an install
# without recommended packages opens the window.
set(CPACK_DEBIAN_FPSTATUS_PACKAGE_NAME fpstatus)
set(CPACK_DEBIAN_FPSTATUS_FILE_NAME DEB-DEFAULT)
string(CONCAT CPACK_DEBIAN_FPSTATUS_DESCRIPTION
  "decode and compose the status bytes of fiscal printers\n"
  "A desktop utility for service technicians of fiscal printers (cash-register\n"
  "printers). The printer reports its state in six status bytes: type them as\n"
  "hex into the field at the top of the window, and six lists tick the named\n"
  "condition of every set bit; tick a line, and the bytes are composed back.\n"
  "The window has Russian texts.")
set(fpstatus_depends fonts-dejavu-core fonts-dejavu-extra fonts-liberation2)
# Where the plugin comes with Qt's own GUI library, shlibdeps names that package already.
function(fpstatus_debian_owner file result)
  execute_process(COMMAND ${FPSTATUS_DPKG} -S ${file} OUTPUT_VARIABLE owner
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(owner MATCHES "^([a-z0-9.+-]+)(:[a-z0-9]+)?: ")
    set(${result} ${CMAKE_MATCH_1} PARENT_SCOPE)
  else()
    set(${result} "" PARENT_SCOPE)
  endif()
endfunction()
set(xcb_plugin ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}/platforms/libqxcb.so)
if(FPSTATUS_DPKG AND EXISTS ${xcb_plugin})
  fpstatus_debian_owner(${xcb_plugin} plugin_package)
  get_target_property(qt_gui Qt6::Gui LOCATION)
  fpstatus_debian_owner(${qt_gui} gui_package)
  if(plugin_package AND NOT plugin_package STREQUAL gui_package)
    list(APPEND fpstatus_depends ${plugin_package})
  elseif(NOT plugin_package)
    message(WARNING "No Debian package holds ${xcb_plugin}: the package will not depend on it")
  endif()
endif()
list(JOIN fpstatus_depends ", " CPACK_DEBIAN_FPSTATUS_PACKAGE_DEPENDS)

# The command line: the C and C++ libraries, nothing else.
set(CPACK_DEBIAN_DECODE_PACKAGE_NAME fpstatus-decode)
set(CPACK_DEBIAN_DECODE_FILE_NAME DEB-DEFAULT)
string(CONCAT CPACK_DEBIAN_DECODE_DESCRIPTION
  "decode the status bytes of fiscal printers in logs\n"
  "fpstatus-decode reads the six status bytes of fiscal printers (cash-register\n"
  "printers) from its arguments, files or standard input, written in any of the\n"
  "usual ways and with text around them, and prints the named condition of\n"
  "every set bit, in Russian, as text or as JSON. A line without exactly one\n"
  "value is reported with its number, and reading goes on. It needs no display.")

# The package files, for the tests that install them.
set(FPSTATUS_DEB_FILE
    ${CPACK_PACKAGE_DIRECTORY}/fpstatus_${PROJECT_VERSION}_${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}.deb)
set(FPSTATUS_DECODE_DEB_FILE
    ${CPACK_PACKAGE_DIRECTORY}/fpstatus-decode_${PROJECT_VERSION}_${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}.deb)

set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Each package's copyright file; Debian's own layout on top of the installed tree (compressed
# manual pages, the changelog).
include(GNUInstallDirs)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/fpstatus COMPONENT fpstatus)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/fpstatus-decode COMPONENT decode)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianLayout.cmake)
set(CPACK_FPSTATUS_CHANGELOG ${CMAKE_CURRENT_LIST_DIR}/changelog)
include(CPack)
