# The army fight benchmarks: frame cost by fighters on the field, and allocations per frame;
# army_trace prints a seeded army fight's course, to compare two builds.
# The shell and the progression are listed for the components the "ArmyFight" scene holds.
set(CC_ARMY_LIBS cc_shell cc_progression cc_fight cc_fighters cc_engine cc_core cc_prefs cc_base)
foreach(target army_bench frame_alloc_bench)
  add_executable(${target} ${CMAKE_CURRENT_LIST_DIR}/${target}.cpp
                           ${CMAKE_CURRENT_LIST_DIR}/army_fight.cpp)
  cc_link_libraries(${target} ${CC_ARMY_LIBS})
  target_link_libraries(${target} PRIVATE benchmark::benchmark)
  target_compile_definitions(${target} PRIVATE CC_CONTENT_DIR="${CRETACLASH_CONTENT_DIR}")
endforeach()
add_executable(army_trace ${CMAKE_CURRENT_LIST_DIR}/army_trace.cpp
                          ${CMAKE_CURRENT_LIST_DIR}/army_fight.cpp)
cc_link_libraries(army_trace cc_replay ${CC_ARMY_LIBS})
target_compile_definitions(army_trace PRIVATE CC_CONTENT_DIR="${CRETACLASH_CONTENT_DIR}")
