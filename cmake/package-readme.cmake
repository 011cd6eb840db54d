# The README that an installed tree carries: README.md with every link into the source tree
# that the install does not ship made plain text, so that the installed README links only to
# what is installed beside it. A picture becomes a line that names its file in the source
# tree; a link to a document keeps its text. Links to a section of the README itself stay.

# tiersync_package_readme(<README.md> <output file>)
function(tiersync_package_readme source output)
  file(READ "${source}" text)
  string(REGEX REPLACE "!\\[([^]]*)\\]\\(([^)]*)\\)" "Picture: \\1 (\\2 in the source tree)"
         text "${text}")
  string(REGEX REPLACE "\\[([^]]*)\\]\\(([^#):][^):]*)\\)" "\\1" text "${text}")
  file(WRITE "${output}" "${text}")
endfunction()
