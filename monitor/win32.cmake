# The monitoring pages on real windows under Wine, over the simulated
# adapter's NvAPAPI.dll copied beside the test.
if(WIN32)
  zelvin_add_test(NAME monitor_pages_win32_tests
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/win32/monitor_pages_win32_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/win32/test_version.rc
      ${CMAKE_SOURCE_DIR}/toolkit/win32/screenshot.cpp
      ${CMAKE_SOURCE_DIR}/resources/zelvin_manifest.rc
    LIBS zelvin_mac_table_page zelvin_statistic_page zelvin_about_page zelvin_toolkit_win32 zelvin_layout_check
         zelvin_version
    LABELS gui)
  target_compile_definitions(monitor_pages_win32_tests PRIVATE ZELVIN_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
  add_dependencies(monitor_pages_win32_tests NvAPAPI)
  file(GLOB monitor_language_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/Languages/*.ini)
  add_custom_command(TARGET monitor_pages_win32_tests POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:NvAPAPI> $<TARGET_FILE_DIR:monitor_pages_win32_tests>/
    COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:monitor_pages_win32_tests>/Languages
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${monitor_language_files}
            $<TARGET_FILE_DIR:monitor_pages_win32_tests>/Languages/)
endif()
