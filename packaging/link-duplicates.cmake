# Replaces files of the same content in one folder by relative symbolic links to the first of
# them in name order, so that a package ships each content once. Doxygen's search index keeps one
# file per initial letter for all names and one for each kind of name; where every name under a
# letter is of one kind, the two are the same. Run as: cmake -DDIR=FOLDER -P link-duplicates.cmake

if(NOT IS_DIRECTORY "${DIR}")
  message(FATAL_ERROR "link-duplicates: no folder DIR=\"${DIR}\"")
endif()
file(GLOB files LIST_DIRECTORIES false RELATIVE "${DIR}" "${DIR}/*")
list(SORT files)
foreach(name IN LISTS files)
  if(IS_SYMLINK "${DIR}/${name}")
    continue()
  endif()
  file(SHA256 "${DIR}/${name}" hash)
  if(DEFINED first_${hash})
    file(REMOVE "${DIR}/${name}")
    file(CREATE_LINK "${first_${hash}}" "${DIR}/${name}" SYMBOLIC)
  else()
    set(first_${hash} "${name}")
  endif()
endforeach()
