add_executable(cc_audio_bench ${CMAKE_CURRENT_LIST_DIR}/audio_bench.cpp)
cc_link_libraries(cc_audio_bench cc_audio)
target_link_libraries(cc_audio_bench PRIVATE benchmark::benchmark benchmark::benchmark_main)
target_compile_definitions(cc_audio_bench PRIVATE CC_CONTENT_DIR="${CRETACLASH_CONTENT_DIR}")
