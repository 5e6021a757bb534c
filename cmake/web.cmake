# The WebAssembly build with emscripten: no window, tests or benchmarks of
# the desktop; the page and the replay tool for Node.js.
set(KULLERFELD_QT OFF CACHE BOOL "" FORCE)
set(KULLERFELD_BENCH OFF CACHE BOOL "" FORCE)
set(BUILD_TESTING OFF CACHE BOOL "" FORCE)
include(${CMAKE_CURRENT_LIST_DIR}/number_headers.cmake)
