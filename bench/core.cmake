add_executable(core_bench ${CMAKE_CURRENT_LIST_DIR}/core_bench.cpp)
cc_link_libraries(core_bench cc_core)
target_link_libraries(core_bench PRIVATE benchmark::benchmark)
target_compile_definitions(core_bench PRIVATE CC_CONTENT_DIR="${CRETACLASH_CONTENT_DIR}")
