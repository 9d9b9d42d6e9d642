# The project's one version number (project(VERSION) in the top CMakeLists)
# and legal notice, as a generated header that the programs' version
# resources include. Link zelvin_version to get its folder on the include path.
set(ZELVIN_LEGAL_COPYRIGHT "Copyright (C) 2026 Zelvin developers")
foreach(part MAJOR MINOR PATCH TWEAK)
  if("${PROJECT_VERSION_${part}}" STREQUAL "")
    set(PROJECT_VERSION_${part} 0)
  endif()
endforeach()
set(ZELVIN_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/zelvin_version.h.in ${ZELVIN_GENERATED_DIR}/zelvin_version.h @ONLY)

add_library(zelvin_version INTERFACE)
target_include_directories(zelvin_version INTERFACE ${ZELVIN_GENERATED_DIR})
