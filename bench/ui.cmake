add_executable(cc_ui_bench ${CMAKE_CURRENT_LIST_DIR}/ui_bench.cpp)
cc_link_libraries(cc_ui_bench cc_ui cc_input cc_render cc_core)
target_link_libraries(cc_ui_bench PRIVATE benchmark::benchmark benchmark::benchmark_main)
target_compile_definitions(cc_ui_bench PRIVATE CC_CONTENT_DIR="${CRETACLASH_CONTENT_DIR}")
