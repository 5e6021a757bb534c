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
