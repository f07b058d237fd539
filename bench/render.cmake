add_executable(cc_render_bench ${CMAKE_CURRENT_LIST_DIR}/render_bench.cpp)
cc_link_libraries(cc_render_bench cc_render cc_core)
target_link_libraries(cc_render_bench PRIVATE benchmark::benchmark benchmark::benchmark_main)
target_compile_definitions(cc_render_bench PRIVATE CC_CONTENT_DIR="${CRETACLASH_CONTENT_DIR}")
