# The statistics page: counter rows from the access-point status record.
add_library(zelvin_statistic_rows STATIC ${CMAKE_CURRENT_LIST_DIR}/statistic_rows.cpp)
target_link_libraries(zelvin_statistic_rows PUBLIC zelvin_core)

zelvin_add_test(NAME statistics_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/statistic_rows_test.cpp
  LIBS zelvin_statistic_rows)

add_library(zelvin_statistic_page STATIC ${CMAKE_CURRENT_LIST_DIR}/statistic_page.cpp)
target_link_libraries(zelvin_statistic_page PUBLIC zelvin_statistic_rows zelvin_toolkit zelvin_ui_strings zelvin_core)

zelvin_add_test(NAME statistic_page_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/statistic_page_test.cpp
  LIBS zelvin_statistic_page zelvin_monitor_fake_driver zelvin_toolkit_memory)
target_compile_definitions(statistic_page_tests PRIVATE
  ZELVIN_LANGUAGES_DIR="${CMAKE_SOURCE_DIR}/resources/Languages")
