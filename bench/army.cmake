# The army fight benchmarks: frame cost by fighters on the field, and allocations per frame.
# The shell and the progression are listed for the components the "ArmyFight" scene holds.
foreach(target army_bench frame_alloc_bench)
  add_executable(${target} ${CMAKE_CURRENT_LIST_DIR}/${target}.cpp
                           ${CMAKE_CURRENT_LIST_DIR}/army_fight.cpp)
  cc_link_libraries(${target} cc_shell cc_progression cc_fight cc_fighters cc_engine cc_core
                    cc_prefs cc_base)
  target_link_libraries(${target} PRIVATE benchmark::benchmark)
  target_compile_definitions(${target} PRIVATE CC_CONTENT_DIR="${CRETACLASH_CONTENT_DIR}")
endforeach()
