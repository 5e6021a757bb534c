# kullerfeld-windows-x64.zip as users get it, checked without Windows:
# README.txt with Windows line ends, kullerfeld-replay.exe and (once the
# build has it) kullerfeld.exe exactly as built, nothing else, no folders.
#   cmake -DWINDOWS_DIR=<the Windows build> -P check_zip.cmake
if(NOT WINDOWS_DIR)
  message(FATAL_ERROR "usage: cmake -DWINDOWS_DIR=<folder> -P check_zip.cmake")
endif()
set(zip ${WINDOWS_DIR}/kullerfeld-windows-x64.zip)
if(NOT EXISTS ${zip})
  message(FATAL_ERROR "${zip} is missing (make windows)")
endif()

set(unpacked ${CMAKE_CURRENT_BINARY_DIR}/windows-zip)
file(REMOVE_RECURSE ${unpacked})
file(MAKE_DIRECTORY ${unpacked})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${zip} WORKING_DIRECTORY ${unpacked} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cannot unpack ${zip}")
endif()

set(want README.txt kullerfeld-replay.exe)
if(EXISTS ${WINDOWS_DIR}/kullerfeld.exe)
  list(APPEND want kullerfeld.exe)
endif()
file(GLOB_RECURSE got LIST_DIRECTORIES true RELATIVE ${unpacked} ${unpacked}/*)
list(SORT got)
list(SORT want)
if(NOT got STREQUAL want)
  message(FATAL_ERROR "the zip holds \"${got}\", expected \"${want}\"")
endif()

foreach(program IN LISTS want)
  if(program MATCHES "\\.exe$")
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${unpacked}/${program} ${WINDOWS_DIR}/${program}
      RESULT_VARIABLE differs)
    if(differs)
      message(FATAL_ERROR "${program} in the zip is not the one built")
    endif()
  endif()
endforeach()

# Byte by byte (file(READ) as text would drop the carriage returns): " 0d 0a"
# is one CR LF, and neither byte may be left once they are taken out.
file(READ ${unpacked}/README.txt readme HEX)
string(REGEX REPLACE "(..)" " \\1" bytes "${readme}")
string(REPLACE " 0d 0a" "" bare "${bytes}")
string(FIND "${bare}" " 0a" lone_lf)
string(FIND "${bare}" " 0d" lone_cr)
if(bytes STREQUAL bare OR NOT lone_lf EQUAL -1 OR NOT lone_cr EQUAL -1)
  message(FATAL_ERROR "README.txt in the zip does not end its lines with CR LF only")
endif()
