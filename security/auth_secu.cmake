# The authentication and encryption dialog: its rules and record handling
# (portable, tested as tables) and the dialog over them.
add_library(zelvin_auth_secu_rules STATIC
  ${CMAKE_CURRENT_LIST_DIR}/auth_secu_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/auth_secu_record.cpp)
target_link_libraries(zelvin_auth_secu_rules PUBLIC zelvin_core zelvin_ui_strings)

add_library(zelvin_auth_secu_dlg STATIC ${CMAKE_CURRENT_LIST_DIR}/auth_secu_dlg.cpp)
target_link_libraries(zelvin_auth_secu_dlg PUBLIC zelvin_auth_secu_rules zelvin_toolkit zelvin_ui_controls)

zelvin_add_test(NAME auth_secu_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/auth_secu_rules_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/auth_secu_record_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/auth_secu_dlg_test.cpp
  LIBS zelvin_auth_secu_dlg zelvin_toolkit_memory)
target_compile_definitions(auth_secu_tests PRIVATE
  ZELVIN_LANGUAGES_DIR="${CMAKE_CURRENT_LIST_DIR}/../resources/Languages")

# On real controls under Wine, in both languages, with screenshots.
if(WIN32)
  enable_language(RC)
  # The test reads the language files from beside its executable.
  file(GLOB auth_secu_language_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/../resources/Languages/*.ini)
  foreach(f ${auth_secu_language_files})
    get_filename_component(name ${f} NAME)
    configure_file(${f} ${CMAKE_CURRENT_BINARY_DIR}/Languages/${name} COPYONLY)
  endforeach()
  zelvin_add_test(NAME auth_secu_win32_tests
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/auth_secu_dlg_win32_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/../toolkit/win32/screenshot.cpp
      ${CMAKE_CURRENT_LIST_DIR}/../resources/zelvin_manifest.rc
    LIBS zelvin_auth_secu_dlg zelvin_toolkit_win32 zelvin_layout_check
    LABELS gui)
  target_compile_definitions(auth_secu_win32_tests PRIVATE ZELVIN_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
endif()
