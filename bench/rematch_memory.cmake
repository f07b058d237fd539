# The shell and the menus are listed for the components the "DuelWatch" scene holds.
add_executable(rematch_memory ${CMAKE_CURRENT_LIST_DIR}/rematch_memory.cpp)
cc_link_libraries(rematch_memory cc_shell cc_menus cc_fight cc_engine cc_render cc_core cc_base)
target_compile_definitions(rematch_memory PRIVATE CC_CONTENT_DIR="${CRETACLASH_CONTENT_DIR}")
