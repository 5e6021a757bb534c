# The one-file page stays small enough to open at once from disk or a
# mail: at most MOST bytes, its scripts, its WebAssembly and the export's
# libraries included.
#   cmake -DPAGE=build/web/kullerfeld.html -DMOST=150000 -P page_size.cmake
file(SIZE ${PAGE} size)
if(size GREATER MOST)
  message(FATAL_ERROR "${PAGE} is ${size} bytes, more than ${MOST}")
endif()
message(STATUS "${PAGE}: ${size} of at most ${MOST} bytes")
