# The army fight benchmarks: frame cost by fighters on the field, and allocations per frame.
set(CC_FIGHT_BENCH_LIBS cc_engine)
foreach(lib cc_shell cc_menus cc_progression cc_fight cc_fighters)
  if(TARGET ${lib})
    list(INSERT CC_FIGHT_BENCH_LIBS 0 ${lib})
  endif()
endforeach()
foreach(target army_bench frame_alloc_bench)
  add_executable(${target} ${CMAKE_CURRENT_LIST_DIR}/${target}.cpp
                           ${CMAKE_CURRENT_LIST_DIR}/army_fight.cpp)
  cc_link_libraries(${target} ${CC_FIGHT_BENCH_LIBS} cc_ui cc_input cc_render cc_anim cc_physics
                    cc_audio cc_core cc_prefs cc_base)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${target} PRIVATE benchmark::benchmark)
  target_compile_definitions(${target} PRIVATE CC_CONTENT_DIR="${CRETACLASH_CONTENT_DIR}")
endforeach()
