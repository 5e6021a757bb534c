# Writes the one-file page: the template with the module's script, its
# WebAssembly compressed (deflate_base64.cjs), the page's script (after the
# names it reads the module by), the export's libraries (packed by
# pack_libraries.cjs) and the icon put in.
# The page's own scripts go in minified by terser (minify_script.cjs):
# every byte counts in the one file.
#   cmake -DTEMPLATE=... -DMODULE=... -DWASM=... -DNAMES=... -DPAGE=... [-DPLAYER=...] -DLIBRARIES=... -DICON=... -DOUTPUT=...
#         -DNODE=... -DMINIFIER=.../minify_script.cjs -DDEFLATER=.../deflate_base64.cjs -P inline_page.cmake
file(READ ${TEMPLATE} html)
file(READ ${MODULE} module)
file(READ ${NAMES} names)
file(READ ${PAGE} page)
string(PREPEND page "${names}\n")
# The template's @Name@ are the names' values: a number, or a colour.
string(REGEX MATCHALL "const [A-Za-z]+ = ('#[0-9a-f]+'|[0-9]+)" values "${names}")
foreach(value IN LISTS values)
  string(REGEX REPLACE "const ([A-Za-z]+) = '?([^']+)'?" "\\1;\\2" value "${value}")
  list(GET value 0 name)
  list(GET value 1 value)
  string(REPLACE "@${name}@" "${value}" html "${html}")
endforeach()
if(DEFINED PLAYER)
  file(READ ${PLAYER} player)
  string(APPEND page "\n${player}")
endif()
set(joined ${OUTPUT}.scripts.js)
file(WRITE ${joined} "${page}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs ${NODE} ${MINIFIER} ${joined}
                OUTPUT_VARIABLE page ERROR_VARIABLE error RESULT_VARIABLE status)
file(REMOVE ${joined})
if(NOT status EQUAL 0 OR page STREQUAL "")
  message(FATAL_ERROR "cannot minify the page's scripts: ${error}")
endif()
execute_process(COMMAND ${NODE} ${DEFLATER} ${WASM} OUTPUT_VARIABLE wasm RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR wasm STREQUAL "")
  message(FATAL_ERROR "cannot compress ${WASM}")
endif()
execute_process(COMMAND base64 -w 0 ${ICON} OUTPUT_VARIABLE icon RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cannot encode ${ICON}")
endif()
foreach(part module page)
  string(FIND "${${part}}" "</script" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the ${part} script holds \"</script\" and cannot be inlined")
  endif()
endforeach()
file(READ ${LIBRARIES} libraries)
string(REPLACE "@ICON_BASE64@" "${icon}" html "${html}")
string(REPLACE "@EXPORT_LIBRARIES_DEFLATED_BASE64@" "${libraries}" html "${html}")
string(REPLACE "@MODULE_SCRIPT@" "${module}" html "${html}")
string(REPLACE "@WASM_DEFLATED_BASE64@" "${wasm}" html "${html}")
string(REPLACE "@PAGE_SCRIPT@" "${page}" html "${html}")
file(WRITE ${OUTPUT} "${html}")
