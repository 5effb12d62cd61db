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
  if(FR_WERROR)
    target_compile_options(${lib} PRIVATE -Werror)
  endif()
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

# X programs and their tests.
#
#   fr_x_libraries(<target> [TEST])
#     Links the X toolkit intrinsics and Xlib (found with pkg-config) and builds the target with
#     _CONST_X_STRING. TEST adds the XTest extension, which only test programs may use.
#
#   fr_display_test(<name> SOURCES <files...> [DEPS <libs...>] [DEPTH <depth>])
#     A GoogleTest binary whose tests need an X display. Each test runs under a virtual server
#     of its own (cmake/xvfb_test.sh, screen depth 24 unless DEPTH is given) and carries the CTest
#     label "display" ("display8" and names ending in ".depth8" on an 8-bit screen); the test
#     <name>.all runs them all in one process on one server (label "display_all" as well). The
#     binary is never run at build time.

function(fr_x_libraries target)
  cmake_parse_arguments(A "TEST" "" "" ${ARGN})
  find_package(PkgConfig REQUIRED QUIET)
  if(NOT TARGET PkgConfig::FR_X)
    pkg_check_modules(FR_X REQUIRED GLOBAL IMPORTED_TARGET x11 xt)
  endif()
  target_link_libraries(${target} PUBLIC PkgConfig::FR_X)
  target_compile_definitions(${target} PUBLIC _CONST_X_STRING)
  if(A_TEST)
    if(NOT TARGET PkgConfig::FR_XTST)
      pkg_check_modules(FR_XTST REQUIRED GLOBAL IMPORTED_TARGET xtst)
    endif()
    target_link_libraries(${target} PUBLIC PkgConfig::FR_XTST)
  endif()
endfunction()

function(fr_display_test name)
  if(NOT FR_TESTS)
    return()
  endif()
  cmake_parse_arguments(A "" "DEPTH" "SOURCES;DEPS" ${ARGN})
  if(NOT A_DEPTH)
    set(A_DEPTH 24)
  endif()
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS} fr_host GTest::gtest GTest::gtest_main)
  fr_x_libraries(${name} TEST)
  target_compile_definitions(${name} PRIVATE
    FR_ARTEFACTS_DIR="${CMAKE_BINARY_DIR}/artefacts")
  set_target_properties(${name} PROPERTIES
    CROSSCOMPILING_EMULATOR "${PROJECT_SOURCE_DIR}/cmake/xvfb_test.sh;${A_DEPTH}")
  if(A_DEPTH EQUAL 24)
    set(label display)
    set(suffix "")
  else()
    set(label display${A_DEPTH})
    set(suffix ".depth${A_DEPTH}")
  endif()
  gtest_add_tests(TARGET ${name} SOURCES ${A_SOURCES} TEST_SUFFIX "${suffix}" TEST_LIST tests)
  set_tests_properties(${tests} PROPERTIES LABELS ${label} TIMEOUT 120)
  # And all of them in one process on one server, one after another as a run of the program
  # uses the widgets. The watchdog of the test host ends a hung test long before this limit.
  add_test(NAME ${name}.all COMMAND ${name})
  set_tests_properties(${name}.all PROPERTIES LABELS "${label};display_all" TIMEOUT 1200)
endfunction()
