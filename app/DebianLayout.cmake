# Run by CPack on the installed trees before packing them, for what Debian wants beyond them:
# programs without the .comment and .note sections that a plain strip leaves (as dh_strip
# does), manual pages and changelog compressed with gzip -9n (no name, no time stamp, so the
# packages are reproducible), and the changelog beside each package's copyright file.
foreach(component IN LISTS CPACK_COMPONENTS_ALL)
  set(root ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/${component}${CPACK_PACKAGING_INSTALL_PREFIX})
  file(GLOB programs LIST_DIRECTORIES false ${root}/bin/*)
  foreach(program IN LISTS programs)
    execute_process(COMMAND strip --remove-section=.comment --remove-section=.note ${program}
                    COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
  file(GLOB_RECURSE pages LIST_DIRECTORIES false ${root}/share/man/*)
  foreach(page IN LISTS pages)
    if(NOT page MATCHES "\\.gz$")
      execute_process(COMMAND gzip -9nf ${page} COMMAND_ERROR_IS_FATAL ANY)
    endif()
  endforeach()
  file(GLOB copyrights LIST_DIRECTORIES false ${root}/share/doc/*/copyright)
  foreach(copyright IN LISTS copyrights)
    get_filename_component(doc ${copyright} DIRECTORY)
    execute_process(COMMAND gzip -9nc ${CPACK_FPSTATUS_CHANGELOG}
                    OUTPUT_FILE ${doc}/changelog.gz COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
endforeach()
