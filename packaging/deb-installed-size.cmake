# CPack post-build script: gives each Debian package the Installed-Size that dpkg-gencontrol
# computes from its files (deb-substvars(5): each regular file and symbolic link counted in KiB
# rounded up, anything else as 1). CPack's DEB generator sums the sizes that the staging
# filesystem reports, those of the folders included, so its figure depended on the filesystem
# that the packages were built on (a folder is 4096 bytes on ext4, on tmpfs 40 and 20 per
# entry), and so did the packages' bytes.
#
# Each package is unpacked with dpkg-deb, measured by dpkg-gencontrol (given a control file that
# names the package and nothing else: only its Installed-Size is kept) and built again with
# dpkg-deb from the same files and control data, with root as owner and gzip as CPack uses;
# dpkg-deb dates it with SOURCE_DATE_EPOCH as CPack does.

foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  if(NOT deb MATCHES "\\.deb$")
    continue()
  endif()
  get_filename_component(work "${deb}" DIRECTORY)
  set(root "${work}/installed-size-root")
  set(control "${work}/installed-size-control")
  file(REMOVE_RECURSE "${root}")
  execute_process(COMMAND dpkg-deb --field "${deb}" Package OUTPUT_VARIABLE package
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND dpkg-deb --extract "${deb}" "${root}" COMMAND_ERROR_IS_FATAL ANY)

  file(WRITE "${control}" "Source: ${CPACK_PACKAGE_NAME}\n"
                          "Maintainer: ${CPACK_PACKAGE_CONTACT}\n\n"
                          "Package: ${package}\nArchitecture: all\nDescription: -\n")
  execute_process(COMMAND dpkg-gencontrol "-c${control}" "-l${CPACK_BSPLINE_CHANGELOG}"
                          "-P${root}" "-p${package}" -O
                  WORKING_DIRECTORY "${work}" OUTPUT_VARIABLE fields COMMAND_ERROR_IS_FATAL ANY)
  if(NOT fields MATCHES "\nInstalled-Size: ([0-9]+)\n")
    message(FATAL_ERROR "dpkg-gencontrol gave no Installed-Size for ${package}:\n${fields}")
  endif()
  set(size ${CMAKE_MATCH_1})

  execute_process(COMMAND dpkg-deb --control "${deb}" "${root}/DEBIAN" COMMAND_ERROR_IS_FATAL ANY)
  file(READ "${root}/DEBIAN/control" fields)
  if(NOT fields MATCHES "\nInstalled-Size: [0-9]+\n")
    message(FATAL_ERROR "${deb}: no Installed-Size field in its control file:\n${fields}")
  endif()
  string(REGEX REPLACE "\nInstalled-Size: [0-9]+\n" "\nInstalled-Size: ${size}\n" fields
                       "${fields}")
  file(WRITE "${root}/DEBIAN/control" "${fields}")
  execute_process(COMMAND dpkg-deb --root-owner-group -Zgzip --build "${root}" "${deb}"
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${root}" "${control}")
endforeach()
