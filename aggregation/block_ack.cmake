# The 802.11n block-ack page, its add and delete dialogs, and the rules and
# session rows they are built on.
add_library(zelvin_block_ack_rules STATIC
  ${CMAKE_CURRENT_LIST_DIR}/block_ack_settings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/block_ack_sessions.cpp)
# The add dialog's stations come from the associated-station table.
target_link_libraries(zelvin_block_ack_rules PUBLIC zelvin_station_table)

add_library(zelvin_block_ack_page STATIC
  ${CMAKE_CURRENT_LIST_DIR}/block_ack_page.cpp
  ${CMAKE_CURRENT_LIST_DIR}/block_ack_dlgs.cpp)
target_link_libraries(zelvin_block_ack_page PUBLIC zelvin_block_ack_rules zelvin_toolkit zelvin_ui_strings zelvin_core)

zelvin_add_test(NAME block_ack_rules_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/block_ack_settings_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/block_ack_sessions_test.cpp
  LIBS zelvin_block_ack_rules)

add_library(zelvin_block_ack_testing STATIC ${CMAKE_CURRENT_LIST_DIR}/testing/block_ack_driver.cpp)
target_link_libraries(zelvin_block_ack_testing PUBLIC zelvin_core)

zelvin_add_test(NAME block_ack_page_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/block_ack_page_test.cpp
  LIBS zelvin_block_ack_page zelvin_block_ack_testing zelvin_toolkit_memory)
target_compile_definitions(block_ack_page_tests PRIVATE
  ZELVIN_LANGUAGES_DIR="${CMAKE_SOURCE_DIR}/resources/Languages")

zelvin_add_test(NAME block_ack_sim_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/block_ack_sim_test.cpp
  LIBS zelvin_block_ack_page zelvin_simdriver zelvin_toolkit_memory)
target_compile_definitions(block_ack_sim_tests PRIVATE
  ZELVIN_LANGUAGES_DIR="${CMAKE_SOURCE_DIR}/resources/Languages")

# On real windows under Wine, over the simulated adapter from the stage
# folder, with pictures for a person to look at.
if(WIN32)
  enable_language(RC)
  zelvin_add_test(NAME block_ack_win32_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/win32/block_ack_win32_test.cpp
            ${CMAKE_SOURCE_DIR}/toolkit/win32/screenshot.cpp ${CMAKE_SOURCE_DIR}/resources/zelvin_manifest.rc
    LIBS zelvin_block_ack_page zelvin_layout_check
    LABELS gui)
  target_compile_definitions(block_ack_win32_tests PRIVATE
    ZELVIN_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots/block_ack")
  add_dependencies(block_ack_win32_tests NvAPAPI)
endif()
