# SAVE DIAGNOSTICS of the About page: the report and the action that saves it.
add_library(zelvin_diagnostics STATIC
  ${CMAKE_CURRENT_LIST_DIR}/diagnostics_report.cpp
  ${CMAKE_CURRENT_LIST_DIR}/diagnostics_save.cpp)
target_link_libraries(zelvin_diagnostics PUBLIC
  zelvin_settings_backup zelvin_about_info zelvin_events zelvin_config_rules zelvin_toolkit zelvin_ui_strings
  zelvin_core)

zelvin_add_test(NAME diagnostics_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/diagnostics_report_test.cpp
  LIBS zelvin_diagnostics zelvin_simdriver zelvin_toolkit_memory)
target_compile_definitions(diagnostics_tests PRIVATE
  ZELVIN_LANGUAGES_DIR="${CMAKE_SOURCE_DIR}/resources/Languages")
