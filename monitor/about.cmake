# The About page: versions, dates and addresses.
add_library(zelvin_about_info STATIC ${CMAKE_CURRENT_LIST_DIR}/about_info.cpp)
target_link_libraries(zelvin_about_info PUBLIC zelvin_station_table zelvin_core)

zelvin_add_test(NAME about_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/about_info_test.cpp
  LIBS zelvin_about_info zelvin_monitor_fake_driver)

add_library(zelvin_about_page STATIC ${CMAKE_CURRENT_LIST_DIR}/about_page.cpp)
target_link_libraries(zelvin_about_page PUBLIC zelvin_about_info zelvin_toolkit zelvin_ui_strings zelvin_core)

zelvin_add_test(NAME about_page_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/about_page_test.cpp
  LIBS zelvin_about_page zelvin_monitor_fake_driver zelvin_toolkit_memory)
target_compile_definitions(about_page_tests PRIVATE
  ZELVIN_LANGUAGES_DIR="${CMAKE_SOURCE_DIR}/resources/Languages")
