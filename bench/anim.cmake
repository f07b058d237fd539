add_executable(anim_bench ${CMAKE_CURRENT_LIST_DIR}/anim_bench.cpp)
cc_link_libraries(anim_bench cc_anim cc_core)
target_link_libraries(anim_bench PRIVATE benchmark::benchmark)
target_compile_definitions(anim_bench PRIVATE CC_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
