# Writes the one-file page: the template with the module's script (its
# WebAssembly already inlined), the page's script and the icon put in.
#   cmake -DTEMPLATE=... -DMODULE=... -DPAGE=... [-DPLAYER=...] -DICON=... -DOUTPUT=... -P inline_page.cmake
file(READ ${TEMPLATE} html)
file(READ ${MODULE} module)
file(READ ${PAGE} page)
if(DEFINED PLAYER)
  file(READ ${PLAYER} player)
  string(APPEND page "\n${player}")
endif()
# The page's own scripts go in without their whole-line comments, which
# the sources keep for their readers: every byte counts in the one file.
string(REGEX REPLACE "\n[ \t]*//[^\n]*" "" page "${page}")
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
