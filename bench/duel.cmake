# The shell and the menus are listed for the components the "Duel" scene holds.
add_executable(duel_bench ${CMAKE_CURRENT_LIST_DIR}/duel_bench.cpp
                          ${CMAKE_CURRENT_LIST_DIR}/bare_box2d_copy.cpp)
cc_link_libraries(duel_bench cc_shell cc_menus cc_fighters cc_engine cc_physics cc_core cc_base)
target_link_libraries(duel_bench PRIVATE box2d::box2d benchmark::benchmark)
target_compile_definitions(duel_bench PRIVATE CC_CONTENT_DIR="${CRETACLASH_CONTENT_DIR}")

# The same frames counted under callgrind (see the file's head).
add_executable(duel_profile ${CMAKE_CURRENT_LIST_DIR}/duel_profile.cpp)
cc_link_libraries(duel_profile cc_shell cc_menus cc_fighters cc_engine cc_physics cc_core cc_base)
target_compile_definitions(duel_profile PRIVATE CC_CONTENT_DIR="${CRETACLASH_CONTENT_DIR}")
