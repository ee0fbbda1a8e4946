# pixmuta_add_test(NAME SOURCES src... LIBS lib...)
# One GoogleTest program. Natively every test case is its own CTest test; under Wine the
# program runs once as a whole, since starting Wine per test case would be slow.
include(GoogleTest)

function(pixmuta_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} pixmuta_test_support GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE PIXMUTA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  else()
    gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
endfunction()
