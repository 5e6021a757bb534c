# The Windows build's benchmark program (include this from the Windows
# build's CMakeLists, where KULLERFELD_BENCH is off): the floor a Win32
# window starts in, for bench/windows_bench.sh to set the window probe's
# first paint beside.
add_executable(bare_win32 WIN32 ${CMAKE_CURRENT_LIST_DIR}/bare_win32.cpp)
target_link_libraries(bare_win32 PRIVATE kullerfeld_warnings)
