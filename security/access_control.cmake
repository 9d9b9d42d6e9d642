# Client access control: the stored texts and the driver's record (shared
# with card initialisation), the address rules, and the access control page.
add_library(zelvin_access_control_records STATIC
  ${CMAKE_CURRENT_LIST_DIR}/access_control_records.cpp
  ${CMAKE_CURRENT_LIST_DIR}/access_control_store.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mac_address_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/station_block.cpp)
target_link_libraries(zelvin_access_control_records PUBLIC zelvin_core)

add_library(zelvin_access_control_testing STATIC ${CMAKE_CURRENT_LIST_DIR}/testing/access_control_driver.cpp)
target_link_libraries(zelvin_access_control_testing PUBLIC zelvin_core)

zelvin_add_test(NAME access_control_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/access_control_records_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/access_control_store_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/mac_address_rules_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/station_block_test.cpp
  LIBS zelvin_access_control_records zelvin_access_control_testing)

add_library(zelvin_access_control_page STATIC
  ${CMAKE_CURRENT_LIST_DIR}/access_control_page.cpp
  ${CMAKE_CURRENT_LIST_DIR}/access_control_view.cpp)
target_link_libraries(zelvin_access_control_page
  PUBLIC zelvin_access_control_records zelvin_toolkit zelvin_ui_controls zelvin_ui_strings zelvin_core)

zelvin_add_test(NAME access_control_page_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/access_control_page_test.cpp
  LIBS zelvin_access_control_page zelvin_access_control_testing zelvin_toolkit_memory)
target_compile_definitions(access_control_page_tests PRIVATE
  ZELVIN_LANGUAGE_DIR="${CMAKE_SOURCE_DIR}/resources/Languages")

# On real windows under Wine, over the simulated adapter's library, with
# pictures for a person to look at.
if(WIN32)
  enable_language(RC)
  zelvin_add_test(NAME access_control_win32_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/win32/access_control_page_win32_test.cpp
            ${CMAKE_SOURCE_DIR}/toolkit/win32/screenshot.cpp
            ${CMAKE_SOURCE_DIR}/resources/zelvin_manifest.rc
    LIBS zelvin_access_control_page zelvin_toolkit_win32 zelvin_layout_check
    LABELS gui)
  target_compile_definitions(access_control_win32_tests PRIVATE
    ZELVIN_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
  # It types and clicks through the system's input queue, which goes to the
  # window in front: never beside a test that starts the program, whose
  # sheet would come to the front and take the keys.
  set_tests_properties(access_control_win32_tests PROPERTIES RESOURCE_LOCK "desktop;zelvin_instance")
  # The library and the language files beside the test, as beside the program.
  add_dependencies(access_control_win32_tests NvAPAPI)
  add_custom_command(TARGET access_control_win32_tests POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:NvAPAPI> $<TARGET_FILE_DIR:access_control_win32_tests>/)
  file(GLOB access_control_language_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/Languages/*.ini)
  foreach(f ${access_control_language_files})
    get_filename_component(name ${f} NAME)
    configure_file(${f} ${CMAKE_CURRENT_BINARY_DIR}/Languages/${name} COPYONLY)
  endforeach()
endif()
