# The adapter selection dialog.
add_library(zelvin_adapter_select STATIC adapter_select_dlg.cpp)
target_link_libraries(zelvin_adapter_select PUBLIC zelvin_toolkit zelvin_ui_controls)

zelvin_add_test(NAME ui_adapter_select_tests
  SOURCES adapter_select_dlg_test.cpp
  LIBS zelvin_adapter_select zelvin_toolkit_memory)
