# The Windows build with mingw-w64 (make windows): the Win32 shell instead of
# Qt's, the replay tool, the tests that run under Wine, and the zip and .msi.
set(KULLERFELD_QT OFF CACHE BOOL "" FORCE)
set(KULLERFELD_BENCH OFF CACHE BOOL "" FORCE)
set(BUILD_TESTING OFF CACHE BOOL "" FORCE)
include(${CMAKE_CURRENT_LIST_DIR}/number_headers.cmake)
