# A golden script through the replay tool under a file name outside ASCII,
# so that on Windows the name goes through the command line and the file
# system as UTF-16: a copy of SCRIPT and its .out file named
# "Kugel-ö-球-<name>" in the working folder, then run_golden.cmake on the
# copy (same definitions: REPLAY, RUNNER). No blanks in the name:
# run_golden.cmake takes the path unquoted.
get_filename_component(name ${SCRIPT} NAME_WE)
get_filename_component(folder ${SCRIPT} DIRECTORY)
set(copy "Kugel-ö-球-${name}")
file(COPY_FILE ${SCRIPT} ${CMAKE_CURRENT_BINARY_DIR}/${copy}.replay)
file(COPY_FILE ${folder}/${name}.out ${CMAKE_CURRENT_BINARY_DIR}/${copy}.out)
set(SCRIPT ${CMAKE_CURRENT_BINARY_DIR}/${copy}.replay)
include(${CMAKE_CURRENT_LIST_DIR}/../replay/run_golden.cmake)
