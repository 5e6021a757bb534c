# The Windows build's benchmark programs (include this from the Windows
# build's CMakeLists, where KULLERFELD_BENCH is off): the floors a Win32
# window starts in, for bench/windows_bench.sh to set the window probe's
# first paint beside.
add_executable(bare_win32 WIN32 ${CMAKE_CURRENT_LIST_DIR}/bare_win32.cpp)
target_link_libraries(bare_win32 PRIVATE kullerfeld_warnings)
# The fair floor for the game, which needs a trackbar: the same window with
# the common controls of version 6 and one trackbar.
add_executable(bare_win32_trackbar WIN32 ${CMAKE_CURRENT_LIST_DIR}/bare_win32.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bare_win32_trackbar.rc)
target_compile_definitions(bare_win32_trackbar PRIVATE BARE_WIN32_TRACKBAR UNICODE _UNICODE)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/bare_win32_trackbar.rc PROPERTIES
  OBJECT_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/bare_win32_trackbar.manifest)
target_link_libraries(bare_win32_trackbar PRIVATE comctl32 kullerfeld_warnings)

# The player with the loop kullerfeld.exe --play runs, measured from
# inside: playing a ten-minute recording, and loading and seeking a
# one-hour one (bench/windows_bench.sh).
add_library(kullerfeld_bench_recordings_win32 STATIC ${CMAKE_CURRENT_LIST_DIR}/recordings.cpp)
target_include_directories(kullerfeld_bench_recordings_win32 PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(kullerfeld_bench_recordings_win32 PUBLIC kullerfeld_script kullerfeld_core PRIVATE kullerfeld_warnings)
add_executable(kullerfeld-player-probe ${CMAKE_CURRENT_LIST_DIR}/player_probe_win32.cpp)
target_link_libraries(kullerfeld-player-probe PRIVATE kullerfeld_win32 kullerfeld_bench_recordings_win32 kullerfeld_warnings)
target_link_options(kullerfeld-player-probe PRIVATE -s)

# The floor for dragging under Wine: a plain window dragging the centre
# block (bench/drag_latency.sh measures it beside kullerfeld.exe).
add_executable(plain_drag_win32 WIN32 ${CMAKE_CURRENT_LIST_DIR}/plain_drag_win32.cpp)
target_include_directories(plain_drag_win32 PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(plain_drag_win32 PRIVATE kullerfeld_warnings)
