# Runs one golden replay script through kullerfeld-replay and compares its
# standard output with the .out file beside it. Header lines of the script:
#   # exit: N         the exit status the run must end with (default 0)
#   # stderr: TEXT    text that standard error must contain
#   # args: ARGS      the program's arguments instead of the script's path;
#                     with "-" the script comes on standard input
# RUNNER, when given, runs the program (node for the WebAssembly build).
if(NOT REPLAY OR NOT SCRIPT)
  message(FATAL_ERROR "usage: cmake -DREPLAY=<program> -DSCRIPT=<file.replay> -P run_golden.cmake")
endif()

file(STRINGS ${SCRIPT} header REGEX "^# (exit|stderr|args): ")
set(want_exit 0)
set(want_stderr "")
set(args ${SCRIPT})
foreach(line IN LISTS header)
  if(line MATCHES "^# exit: ([0-9]+)")
    set(want_exit ${CMAKE_MATCH_1})
  elseif(line MATCHES "^# stderr: (.*)$")
    list(APPEND want_stderr "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^# args: (.*)$")
    separate_arguments(args UNIX_COMMAND "${CMAKE_MATCH_1}")
  endif()
endforeach()

execute_process(COMMAND ${RUNNER} ${REPLAY} ${args} INPUT_FILE ${SCRIPT}
  RESULT_VARIABLE got_exit OUTPUT_VARIABLE got_out ERROR_VARIABLE got_err)

string(REGEX REPLACE "\\.replay$" ".out" expected_file ${SCRIPT})
set(want_out "")
if(EXISTS ${expected_file})
  file(READ ${expected_file} want_out)
endif()

set(failed FALSE)
if(NOT got_exit STREQUAL want_exit)
  message(SEND_ERROR "exit status ${got_exit}, expected ${want_exit}\nstderr: ${got_err}")
  set(failed TRUE)
endif()
foreach(text IN LISTS want_stderr)
  string(FIND "${got_err}" "${text}" at)
  if(at EQUAL -1)
    message(SEND_ERROR "standard error lacks \"${text}\":\n${got_err}")
    set(failed TRUE)
  endif()
endforeach()
if(NOT got_out STREQUAL want_out)
  get_filename_component(name ${SCRIPT} NAME_WE)
  file(WRITE ${name}.out.actual "${got_out}")
  message(SEND_ERROR "standard output differs from ${expected_file}; got (also in ${name}.out.actual):\n${got_out}")
  set(failed TRUE)
endif()
if(failed)
  message(FATAL_ERROR "golden script ${SCRIPT} failed")
endif()
