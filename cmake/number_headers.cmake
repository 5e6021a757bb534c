# fmt and fast_float, header-only, for a build that must not see the host's
# whole include folder (WebAssembly, Windows): the build is given their own
# header folders, through links in the build tree.
foreach(library fmt fast_float)
  find_path(${library}_headers ${library} PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT ${library}_headers)
    message(FATAL_ERROR "the headers of ${library} are missing (Debian: libfmt-dev, libfast-float-dev)")
  endif()
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/number-headers)
  file(CREATE_LINK ${${library}_headers}/${library} ${CMAKE_BINARY_DIR}/number-headers/${library} SYMBOLIC)
endforeach()
set(KULLERFELD_NUMBER_HEADERS ${CMAKE_BINARY_DIR}/number-headers)
