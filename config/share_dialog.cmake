# SHARE: the Wi-Fi QR code of the stored configuration, its text, and the
# dialog that draws it.
add_library(zelvin_wifi_share STATIC ${CMAKE_CURRENT_LIST_DIR}/wifi_share_text.cpp)
target_link_libraries(zelvin_wifi_share PUBLIC zelvin_config_rules zelvin_core)

add_library(zelvin_share_dialog STATIC ${CMAKE_CURRENT_LIST_DIR}/share_dialog.cpp)
target_link_libraries(zelvin_share_dialog PUBLIC zelvin_wifi_share zelvin_toolkit zelvin_ui_strings)

zelvin_add_test(NAME share_dialog_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/wifi_share_text_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/share_dialog_test.cpp
  LIBS zelvin_share_dialog zelvin_toolkit_memory)
target_compile_definitions(share_dialog_tests PRIVATE
  ZELVIN_LANGUAGE_DIR="${CMAKE_SOURCE_DIR}/resources/Languages")
# An independent decoder reads the codes back (zbarimg, native only).
if(NOT WIN32)
  target_sources(share_dialog_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/wifi_share_zbar_test.cpp)
endif()

# On real windows under Wine: the dialog's pictures in both languages, then
# an independent decoder on this machine reads every painted code back.
if(WIN32)
  enable_language(RC)
  zelvin_add_test(NAME share_dialog_win32_tests
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/share_dialog_win32_test.cpp
      ${CMAKE_SOURCE_DIR}/toolkit/win32/screenshot.cpp
      ${CMAKE_SOURCE_DIR}/resources/zelvin_manifest.rc
    LIBS zelvin_share_dialog zelvin_toolkit_win32 zelvin_layout_check
    LABELS gui)
  target_compile_definitions(share_dialog_win32_tests PRIVATE
    ZELVIN_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
  set_tests_properties(share_dialog_win32_tests PROPERTIES FIXTURES_SETUP share_dialog_pictures)
  add_test(NAME share_dialog_win32_qr_read
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/share_dialog_win32_read.sh ${CMAKE_BINARY_DIR}/screenshots/share_qr)
  set_tests_properties(share_dialog_win32_qr_read PROPERTIES FIXTURES_REQUIRED share_dialog_pictures)
endif()
