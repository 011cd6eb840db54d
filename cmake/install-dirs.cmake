# Run first at install time (cmake --install): adds to the build directory's install_dirs.txt
# every directory that the install is about to make, so that the uninstall target removes
# those and only those. A directory that was there before the install is never listed.
# Set by the caller: TIERSYNC_INSTALL_RECORD (the list's file) and TIERSYNC_INSTALL_SUBDIRS
# (the destinations, relative to the prefix).
# CPack's staging installs, which run with CPack's settings, are no install of the user's.
if(DEFINED CPACK_GENERATOR)
  return()
endif()
set(made "")
if(EXISTS "${TIERSYNC_INSTALL_RECORD}")
  file(STRINGS "${TIERSYNC_INSTALL_RECORD}" made)
endif()
foreach(subdir IN LISTS TIERSYNC_INSTALL_SUBDIRS)
  # Listed without DESTDIR, as install_manifest.txt lists the files.
  set(dir "${CMAKE_INSTALL_PREFIX}/${subdir}")
  # Up to the root at most: under a DESTDIR that does not exist yet, no directory does.
  while(NOT EXISTS "$ENV{DESTDIR}${dir}" AND NOT dir MATCHES "^/*$")
    list(APPEND made "${dir}")
    get_filename_component(dir "${dir}" DIRECTORY)
  endwhile()
endforeach()
list(REMOVE_DUPLICATES made)
list(JOIN made "\n" lines)
file(WRITE "${TIERSYNC_INSTALL_RECORD}" "${lines}\n")
