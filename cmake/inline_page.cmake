# Writes the one-file page: the template with the module's script, its
# WebAssembly compressed (deflate_base64.cjs), the page's script and the
# icon put in.
# The page's own scripts go in minified by terser (minify_script.cjs):
# every byte counts in the one file.
#   cmake -DTEMPLATE=... -DMODULE=... -DWASM=... -DPAGE=... [-DPLAYER=...] -DICON=... -DOUTPUT=...
#         -DNODE=... -DMINIFIER=.../minify_script.cjs -DDEFLATER=.../deflate_base64.cjs -P inline_page.cmake
file(READ ${TEMPLATE} html)
file(READ ${MODULE} module)
file(READ ${PAGE} page)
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
string(REPLACE "@ICON_BASE64@" "${icon}" html "${html}")
string(REPLACE "@MODULE_SCRIPT@" "${module}" html "${html}")
string(REPLACE "@WASM_DEFLATED_BASE64@" "${wasm}" html "${html}")
string(REPLACE "@PAGE_SCRIPT@" "${page}" html "${html}")
file(WRITE ${OUTPUT} "${html}")
