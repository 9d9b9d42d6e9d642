# The 802.11n rate table: shared by the station list and the configuration page.
add_library(zelvin_ht_table STATIC ${CMAKE_CURRENT_LIST_DIR}/ht_table.cpp)
target_link_libraries(zelvin_ht_table PUBLIC zelvin_core)

zelvin_add_test(NAME ht_table_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ht_table_test.cpp
  LIBS zelvin_ht_table)
