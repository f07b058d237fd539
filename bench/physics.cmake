add_executable(cc_physics_bench ${CMAKE_CURRENT_LIST_DIR}/physics_bench.cpp)
cc_link_libraries(cc_physics_bench cc_physics cc_core cc_base)
target_link_libraries(cc_physics_bench PRIVATE box2d::box2d benchmark::benchmark
                                               benchmark::benchmark_main)
target_compile_definitions(cc_physics_bench PRIVATE CC_CONTENT_DIR="${CRETACLASH_CONTENT_DIR}")
