add_executable(cc_prefs_bench ${CMAKE_CURRENT_LIST_DIR}/prefs_bench.cpp)
target_link_libraries(cc_prefs_bench PRIVATE cc_prefs benchmark::benchmark benchmark::benchmark_main)
