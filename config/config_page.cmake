# The configuration page over the rules: initialisation, exchange, the
# band/channel/802.11n handlers and APPLY / DEFAULT / CANCEL.
add_library(zelvin_config_page STATIC ${CMAKE_CURRENT_LIST_DIR}/config_page.cpp)
target_link_libraries(zelvin_config_page PUBLIC zelvin_config_rules zelvin_toolkit zelvin_ui_strings zelvin_ui_controls)

zelvin_add_test(NAME config_page_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/config_page_test.cpp
  LIBS zelvin_config_page zelvin_toolkit_memory zelvin_simdriver)
target_compile_definitions(config_page_tests PRIVATE
  ZELVIN_LANGUAGE_DIR="${CMAKE_SOURCE_DIR}/resources/Languages")

# On real windows under Wine: typing, APPLY and a restart of the simulated
# adapter; pictures of each state in both languages with the layout check.
if(WIN32)
  enable_language(RC)
  zelvin_add_test(NAME config_page_win32_tests
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/config_page_win32_test.cpp
      ${CMAKE_SOURCE_DIR}/toolkit/win32/screenshot.cpp
      ${CMAKE_SOURCE_DIR}/resources/zelvin_manifest.rc
    LIBS zelvin_config_page zelvin_toolkit_win32 zelvin_layout_check zelvin_simdriver
    LABELS gui)
  target_compile_definitions(config_page_win32_tests PRIVATE
    ZELVIN_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
  # The test reads the language files from beside its executable.
  file(GLOB config_language_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/Languages/*.ini)
  foreach(f ${config_language_files})
    get_filename_component(name ${f} NAME)
    configure_file(${f} ${CMAKE_CURRENT_BINARY_DIR}/Languages/${name} COPYONLY)
  endforeach()
endif()
