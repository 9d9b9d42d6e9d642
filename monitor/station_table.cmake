# The associated-station records and their texts; the block-ack dialogs read
# the same table.
add_library(zelvin_station_table STATIC ${CMAKE_CURRENT_LIST_DIR}/station_table.cpp)
target_link_libraries(zelvin_station_table PUBLIC zelvin_ht_table zelvin_core)

# The driver entry points the monitoring pages call, played by a test.
add_library(zelvin_monitor_fake_driver STATIC ${CMAKE_CURRENT_LIST_DIR}/testing/fake_monitor_driver.cpp)
target_link_libraries(zelvin_monitor_fake_driver PUBLIC zelvin_core)

zelvin_add_test(NAME station_table_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/station_table_test.cpp
  LIBS zelvin_station_table zelvin_monitor_fake_driver)

# The station list page.
add_library(zelvin_mac_table_page STATIC ${CMAKE_CURRENT_LIST_DIR}/mac_table_page.cpp)
target_link_libraries(zelvin_mac_table_page PUBLIC zelvin_station_table zelvin_toolkit zelvin_ui_strings zelvin_core)

zelvin_add_test(NAME mac_table_page_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/mac_table_page_test.cpp
  LIBS zelvin_mac_table_page zelvin_monitor_fake_driver zelvin_toolkit_memory)
target_compile_definitions(mac_table_page_tests PRIVATE
  ZELVIN_LANGUAGES_DIR="${CMAKE_SOURCE_DIR}/resources/Languages")
