# Helpers shared by every module.
#
#   fr_module(<lib> SOURCES <files...> [DEPS <libs...>] [INCLUDE_ROOT <dir>])
#     A static library of one module. Headers are included by module path from the tree
#     root (the fracture/, modeler/ or solver/ directory the module lives in).
#
#   fr_module_test(<name> SOURCES <files...> [DEPS <libs...>] [LABELS <labels...>] [NO_HOST])
#     The GoogleTest binary of one module; every test in it becomes a CTest test. It links the
#     small host module (echo globals) unless NO_HOST is given (the solver programs).

function(fr_module lib)
  cmake_parse_arguments(A "" "INCLUDE_ROOT" "SOURCES;DEPS" ${ARGN})
  if(NOT A_INCLUDE_ROOT)
    get_filename_component(A_INCLUDE_ROOT "${CMAKE_CURRENT_SOURCE_DIR}" DIRECTORY)
  endif()
  add_library(${lib} STATIC ${A_SOURCES})
  target_include_directories(${lib} PUBLIC "${A_INCLUDE_ROOT}")
  if(A_DEPS)
    target_link_libraries(${lib} PUBLIC ${A_DEPS})
  endif()
endfunction()

function(fr_module_test name)
  if(NOT FR_TESTS)
    return()
  endif()
  cmake_parse_arguments(A "NO_HOST" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gtest_main)
  if(NOT A_NO_HOST)
    # Modules of the fracture program read the echo globals of their host.
    target_link_libraries(${name} PRIVATE fr_host)
  endif()
  if(A_LABELS)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 PROPERTIES LABELS "${A_LABELS}")
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120)
  endif()
endfunction()
