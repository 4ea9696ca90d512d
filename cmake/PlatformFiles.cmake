# Each platform's own files in platform/ (README's Layout): Desktop*.cpp only the desktop
# build compiles, Web*.cpp only the browser build. A header written once for each platform,
# Desktop<Name>.h and Web<Name>.h beside each other, is included as <Name>.h in its folder:
# the build links its own platform's one there, in an include root of its own.
if(EMSCRIPTEN)
  set(PLATFORM_KIND Web)
else()
  set(PLATFORM_KIND Desktop)
endif()

# Leaves the other platform's files out of the list of sources in `sources_var`.
function(platform_own_sources sources_var)
  set(sources ${${sources_var}})
  if(EMSCRIPTEN)
    list(FILTER sources EXCLUDE REGEX "/Desktop[A-Za-z]*\\.cpp$")
  else()
    list(FILTER sources EXCLUDE REGEX "/Web[A-Za-z]*\\.cpp$")
  endif()
  set(${sources_var} ${sources} PARENT_SCOPE)
endfunction()

# Makes the include root of this platform's headers and sets `out` to it.
function(platform_own_include_root out)
  set(root "${CMAKE_BINARY_DIR}/include/platform-own")
  set(platform "${CMAKE_SOURCE_DIR}/platform")
  file(GLOB_RECURSE desktop_headers RELATIVE "${platform}" CONFIGURE_DEPENDS "${platform}/*/Desktop*.h")
  foreach(header IN LISTS desktop_headers)
    get_filename_component(folder "${header}" DIRECTORY)
    get_filename_component(name "${header}" NAME)
    string(REGEX REPLACE "^Desktop" "" name "${name}")
    if(NOT EXISTS "${platform}/${folder}/Web${name}")
      message(FATAL_ERROR "platform/${header} has no browser form: platform/${folder}/Web${name}")
    endif()
    set(link "${root}/platform/${folder}/${name}")
    file(MAKE_DIRECTORY "${root}/platform/${folder}")
    file(REMOVE "${link}")
    file(CREATE_LINK "${platform}/${folder}/${PLATFORM_KIND}${name}" "${link}" SYMBOLIC)
  endforeach()
  set(${out} "${root}" PARENT_SCOPE)
endfunction()
