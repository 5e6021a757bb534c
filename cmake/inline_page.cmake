# Writes the one-file page: the template with the module's script (its
# WebAssembly already inlined), the page's script and the icon put in.
# The page's own scripts go in with their comments and spaces taken out by
# emscripten's own whitespace minifier (the one its link step runs on the
# module), which the sources keep for their readers: every byte counts in
# the one file.
#   cmake -DTEMPLATE=... -DMODULE=... -DPAGE=... [-DPLAYER=...] -DICON=... -DOUTPUT=...
#         -DNODE=... -DMINIFIER=.../tools/acorn-optimizer.js -P inline_page.cmake
file(READ ${TEMPLATE} html)
file(READ ${MODULE} module)
file(READ ${PAGE} page)
if(DEFINED PLAYER)
  file(READ ${PLAYER} player)
  string(APPEND page "\n${player}")
endif()
set(joined ${OUTPUT}.scripts.js)
file(WRITE ${joined} "${page}")
execute_process(COMMAND ${NODE} ${MINIFIER} ${joined} minifyWhitespace
                OUTPUT_VARIABLE page ERROR_VARIABLE error RESULT_VARIABLE status)
file(REMOVE ${joined})
if(NOT status EQUAL 0 OR page STREQUAL "")
  message(FATAL_ERROR "cannot minify the page's scripts: ${error}")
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
string(REPLACE "@PAGE_SCRIPT@" "${page}" html "${html}")
file(WRITE ${OUTPUT} "${html}")
