# Runs before CPack packs the staged files, and does to them what Debian's own helpers do to a
# package's files: the binaries lose the .comment and .note sections that strip leaves
# (dh_strip), the change log and every other document over 4 KB but the copyright file are
# compressed at maximum compression without a time stamp (dh_compress), and every file and
# directory takes the release's time, which SOURCE_DATE_EPOCH also gives the archives, so that
# the same sources give the same package.
set(stage "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")

file(GLOB binaries "${stage}/*/bin/*" "${stage}/bin/*")
if(NOT binaries)
  message(FATAL_ERROR "no binary staged under ${stage}")
endif()
foreach(binary IN LISTS binaries)
  execute_process(COMMAND objcopy --remove-section=.comment --remove-section=.note "${binary}"
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "objcopy of ${binary} failed")
  endif()
endforeach()

file(GLOB_RECURSE docs "${stage}/*")
list(FILTER docs INCLUDE REGEX "/share/doc/[^/]+/[^/]+$")
list(FILTER docs EXCLUDE REGEX "/copyright$|\\.gz$")
set(seen_changelog FALSE)
foreach(doc IN LISTS docs)
  file(SIZE "${doc}" size)
  if(doc MATCHES "/changelog$")
    set(seen_changelog TRUE)
  elseif(size LESS_EQUAL 4096)
    continue()
  endif()
  execute_process(COMMAND gzip -9 -n -f "${doc}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "gzip of ${doc} failed")
  endif()
endforeach()
if(NOT seen_changelog)
  message(FATAL_ERROR "no change log staged under ${stage}")
endif()

if(NOT CPACK_TIERSYNC_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  message(FATAL_ERROR "no release time: CPACK_TIERSYNC_SOURCE_DATE_EPOCH='${CPACK_TIERSYNC_SOURCE_DATE_EPOCH}'")
endif()
set(ENV{SOURCE_DATE_EPOCH} "${CPACK_TIERSYNC_SOURCE_DATE_EPOCH}")
execute_process(COMMAND find "${stage}" -exec touch -h -d "@${CPACK_TIERSYNC_SOURCE_DATE_EPOCH}" {} +
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "could not set the times of the staged files")
endif()

# Every directory 0755, as Debian wants, whatever the umask that the install ran under.
execute_process(COMMAND find "${stage}" -type d -exec chmod 0755 {} + RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "could not set the modes of the staged directories")
endif()
