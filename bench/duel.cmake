add_executable(duel_bench ${CMAKE_CURRENT_LIST_DIR}/duel_bench.cpp
                          ${CMAKE_CURRENT_LIST_DIR}/bare_box2d_copy.cpp)
set(CC_DUEL_BENCH_LIBS cc_engine)
foreach(lib cc_shell cc_menus cc_progression cc_fight cc_fighters)
  if(TARGET ${lib})
    list(INSERT CC_DUEL_BENCH_LIBS 0 ${lib})
  endif()
endforeach()
cc_link_libraries(duel_bench ${CC_DUEL_BENCH_LIBS} cc_ui cc_input cc_render cc_anim cc_physics cc_audio
              cc_core cc_prefs cc_base)
target_link_libraries(duel_bench PRIVATE box2d::box2d benchmark::benchmark)
target_compile_definitions(duel_bench PRIVATE CC_CONTENT_DIR="${CRETACLASH_CONTENT_DIR}")
