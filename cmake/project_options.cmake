# Warnings for every target of ours, as an interface target to link against.
add_library(kullerfeld_warnings INTERFACE)
target_compile_options(kullerfeld_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow
  -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Wnull-dereference
  -Wdouble-promotion -Wimplicit-fallthrough
  $<$<BOOL:${KULLERFELD_WERROR}>:-Werror>)

# Arithmetic is part of the program's behaviour: every sum is rounded where
# it is written, so no fused multiply-add and no fast-math reordering.
add_library(kullerfeld_options INTERFACE)
target_compile_options(kullerfeld_options INTERFACE -ffp-contract=off -fno-fast-math)
option(KULLERFELD_WASM_EXCEPTIONS "WebAssembly exceptions (off only to measure what they cost)" ON)
if(EMSCRIPTEN AND KULLERFELD_WASM_EXCEPTIONS)
  # A sum that leaves single precision throws, and the replay tool reports
  # it (status 3); WebAssembly's own exceptions cost next to nothing on the
  # path that does not throw (make bench measures it).
  target_compile_options(kullerfeld_options INTERFACE -fwasm-exceptions)
  target_link_options(kullerfeld_options INTERFACE -fwasm-exceptions)
endif()

# Numbers are printed by fmt and read by fast_float in every build, so that
# the desktop program and the WebAssembly build write and read each number
# identically. Both are used header-only; the WebAssembly build is given
# only their own header folders (see cmake/web.cmake).
add_library(kullerfeld_numbers INTERFACE)
# No number is ever grouped in thousands: a fixed separator keeps std::locale
# (and, in WebAssembly, most of its library) out.
target_compile_definitions(kullerfeld_numbers INTERFACE FMT_HEADER_ONLY FMT_STATIC_THOUSANDS_SEPARATOR=0)
if(KULLERFELD_NUMBER_HEADERS)
  target_include_directories(kullerfeld_numbers SYSTEM INTERFACE ${KULLERFELD_NUMBER_HEADERS})
endif()
