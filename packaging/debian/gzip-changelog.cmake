# Runs before CPack packs the staged files: compresses the change log to changelog.gz at
# maximum compression and without a time stamp, as Debian expects of a native package.
file(GLOB_RECURSE logs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/changelog")
list(FILTER logs INCLUDE REGEX "/share/doc/[^/]+/changelog$")
if(NOT logs)
  message(FATAL_ERROR "no change log staged under ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
foreach(log IN LISTS logs)
  execute_process(COMMAND gzip -9 -n -f "${log}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "gzip of ${log} failed")
  endif()
endforeach()
