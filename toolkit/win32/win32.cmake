# The Win32 backend of the toolkit and its tests under Wine.
enable_language(RC)

add_library(zelvin_toolkit_win32 STATIC
  win32/win32_backend.cpp
  win32/win32_control.cpp
  win32/win32_mono_image.cpp
  win32/win32_sites.cpp
  win32/win32_template.cpp)
target_link_libraries(zelvin_toolkit_win32 PUBLIC zelvin_toolkit comctl32 comdlg32)

# Tests only: the layout check run on real dialogs, pages and sheets.
add_library(zelvin_layout_check STATIC win32/layout_check.cpp)
target_link_libraries(zelvin_layout_check PUBLIC zelvin_toolkit_win32)

# Common controls 6 and per-monitor DPI awareness, as the program has them.
set(ZELVIN_MANIFEST_RC ${CMAKE_SOURCE_DIR}/resources/zelvin_manifest.rc)

zelvin_add_test(NAME toolkit_win32_tests
  SOURCES win32/win32_sample_test.cpp win32/win32_popup_menu_test.cpp win32/win32_list_view_test.cpp
          win32/layout_check_test.cpp
          win32/screenshot.cpp ${ZELVIN_MANIFEST_RC}
  LIBS zelvin_toolkit_win32 zelvin_layout_check zelvin_toolkit_sample
  LABELS gui)
target_compile_definitions(toolkit_win32_tests PRIVATE
  ZELVIN_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
