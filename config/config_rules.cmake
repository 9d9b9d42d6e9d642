# The configuration record's operations and the page's rules as plain
# functions: regions and channels, band and 802.11n rules.
add_library(zelvin_config_rules STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ap_config_record.cpp
  ${CMAKE_CURRENT_LIST_DIR}/country_regions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wireless_rules.cpp)
target_link_libraries(zelvin_config_rules PUBLIC zelvin_core zelvin_ht_table)

zelvin_add_test(NAME config_rules_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ap_config_record_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/country_regions_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wireless_rules_test.cpp
  LIBS zelvin_config_rules)
