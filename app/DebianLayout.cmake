# Run by CPack on the installed tree before packing it, for what Debian wants beyond it:
# programs without the .comment and .note sections that a plain strip leaves (as dh_strip
# does), and manual pages and changelog compressed with gzip -9n (no name, no time stamp, so
# the package is reproducible).
set(root ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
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
file(MAKE_DIRECTORY ${root}/share/doc/fpstatus)
execute_process(COMMAND gzip -9nc ${CPACK_FPSTATUS_CHANGELOG}
                OUTPUT_FILE ${root}/share/doc/fpstatus/changelog.gz COMMAND_ERROR_IS_FATAL ANY)
