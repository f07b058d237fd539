# The shell and the progression are listed for the components of "Preparation" and the campaign
# fight it leads to.
add_executable(campaign_levels ${CMAKE_CURRENT_LIST_DIR}/campaign_levels.cpp)
cc_link_libraries(campaign_levels cc_shell cc_progression cc_fight cc_fighters cc_engine cc_ui
                  cc_core cc_prefs cc_base)
target_compile_definitions(campaign_levels PRIVATE CC_CONTENT_DIR="${CRETACLASH_CONTENT_DIR}")
