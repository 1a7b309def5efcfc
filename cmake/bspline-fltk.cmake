# Finding FLTK 1.3 for the editor widget: defines the imported target bspline::fltk, which
# carries the flags to compile and link against the installed FLTK, and bspline::fltk_images,
# which adds FLTK's image library (the program decodes its window icon with it). The editor's
# build includes this file, and so does the installed bspline-config.cmake for users of
# bspline::widget.
#
# The flags come from fltk-config, the script that FLTK installs for building programs against
# it (Debian: in libfltk1.3-dev). FLTK's own CMake package is used only where there is no
# fltk-config, and only if every library file it links exists: Debian's stops unless the fluid
# designer is installed and links each optional library by its .so file, which only that
# library's -dev package provides, while fltk-config links the same programs with -lfltk -lX11.
# Set BSPLINE_FLTK_CONFIG to OFF to use the CMake package even where fltk-config exists.
#
# On failure the target is left undefined and BSPLINE_FLTK_ERROR says why; the includer reports
# it.

if(TARGET bspline::fltk)
  return()
endif()
unset(BSPLINE_FLTK_ERROR)

find_program(BSPLINE_FLTK_CONFIG fltk-config
             DOC "FLTK's fltk-config script (OFF: use FLTK's CMake package instead)")

# Runs fltk-config with one option and returns its output as a list of arguments in VARIABLE.
function(_bspline_fltk_config option variable)
  execute_process(
    COMMAND "${BSPLINE_FLTK_CONFIG}" ${option}
    OUTPUT_VARIABLE output
    RESULT_VARIABLE status
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT status EQUAL 0)
    set(BSPLINE_FLTK_ERROR "\"${BSPLINE_FLTK_CONFIG} ${option}\" failed (${status})" PARENT_SCOPE)
  endif()
  separate_arguments(output UNIX_COMMAND "${output}")
  set(${variable} "${output}" PARENT_SCOPE)
endfunction()

function(_bspline_fltk_from_config)
  _bspline_fltk_config(--version version)
  _bspline_fltk_config(--cxxflags cxxflags)
  _bspline_fltk_config(--ldflags ldflags)
  _bspline_fltk_config("--use-images;--ldflags" image_ldflags)
  if(DEFINED BSPLINE_FLTK_ERROR)
    set(BSPLINE_FLTK_ERROR "${BSPLINE_FLTK_ERROR}" PARENT_SCOPE)
    return()
  endif()
  if(NOT version MATCHES "^1\\.3\\.")
    set(BSPLINE_FLTK_ERROR "${BSPLINE_FLTK_CONFIG} is FLTK ${version}, not 1.3" PARENT_SCOPE)
    return()
  endif()

  set(includes "")
  set(definitions "")
  set(options "")
  foreach(flag IN LISTS cxxflags)
    if(flag MATCHES "^-I(.+)$")
      # fltk-config names the header folders of every library FLTK may use (cairo, freetype,
      # ...); those whose -dev package is missing do not exist and are not needed, and an
      # imported target must not name a missing folder.
      if(IS_DIRECTORY "${CMAKE_MATCH_1}")
        list(APPEND includes "${CMAKE_MATCH_1}")
      endif()
    elseif(flag MATCHES "^-D(.+)$")
      list(APPEND definitions "${CMAKE_MATCH_1}")
    else()
      list(APPEND options "${flag}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES includes)

  set(directories "")
  set(libraries "")
  foreach(flag IN LISTS ldflags)
    if(flag MATCHES "^-L(.+)$")
      list(APPEND directories "${CMAKE_MATCH_1}")
    else()
      # -lfltk, -lX11 and any linker flag, in their order.
      list(APPEND libraries "${flag}")
    endif()
  endforeach()

  add_library(bspline::fltk INTERFACE IMPORTED)
  set_target_properties(
    bspline::fltk
    PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${includes}"
               INTERFACE_COMPILE_DEFINITIONS "${definitions}"
               INTERFACE_COMPILE_OPTIONS "${options}"
               INTERFACE_LINK_DIRECTORIES "${directories}"
               INTERFACE_LINK_LIBRARIES "${libraries}")

  # The image library comes first in fltk-config's list: what it adds to the plain one.
  set(image_libraries "")
  foreach(flag IN LISTS image_ldflags)
    if(NOT flag MATCHES "^-L" AND NOT flag IN_LIST libraries)
      list(APPEND image_libraries "${flag}")
    endif()
  endforeach()
  add_library(bspline::fltk_images INTERFACE IMPORTED)
  set_target_properties(bspline::fltk_images PROPERTIES INTERFACE_LINK_LIBRARIES
                                                        "${image_libraries};bspline::fltk")
endfunction()

function(_bspline_fltk_from_package)
  find_package(FLTK CONFIG QUIET)
  if(NOT FLTK_FOUND)
    set(BSPLINE_FLTK_ERROR "FLTK 1.3 was not found: neither fltk-config nor FLTK's CMake package "
                           "(Debian: apt-get install libfltk1.3-dev)" PARENT_SCOPE)
    return()
  endif()
  if(NOT FLTK_VERSION MATCHES "^1\\.3\\.")
    set(BSPLINE_FLTK_ERROR "FLTK's CMake package is FLTK ${FLTK_VERSION}, not 1.3" PARENT_SCOPE)
    return()
  endif()
  # The shared library where there is one; a static-only build names it fltk.
  if(TARGET fltk_SHARED)
    set(library fltk_SHARED)
  else()
    set(library fltk)
  endif()
  get_target_property(links ${library} INTERFACE_LINK_LIBRARIES)
  foreach(link IN LISTS links)
    if(IS_ABSOLUTE "${link}" AND NOT EXISTS "${link}")
      set(BSPLINE_FLTK_ERROR "FLTK's CMake package links ${link}, which does not exist" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  add_library(bspline::fltk INTERFACE IMPORTED)
  set_target_properties(bspline::fltk PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${FLTK_INCLUDE_DIRS}"
                                                 INTERFACE_LINK_LIBRARIES ${library})
  # fltk_images, unlike fltk_images_SHARED, names no further libraries: libfltk_images brings
  # libpng itself.
  add_library(bspline::fltk_images INTERFACE IMPORTED)
  set_target_properties(bspline::fltk_images PROPERTIES INTERFACE_LINK_LIBRARIES
                                                        "fltk_images;bspline::fltk")
endfunction()

if(BSPLINE_FLTK_CONFIG)
  _bspline_fltk_from_config()
else()
  _bspline_fltk_from_package()
endif()
