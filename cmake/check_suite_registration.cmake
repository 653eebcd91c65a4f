# Fails when a CMakeLists.txt registers a GoogleTest suite with gtest_discover_tests itself:
# under Wine such a suite would be listed with a timeout too short for the first run and
# without the fixture that ends the prefix's server. pelmar_discover_tests (testing.cmake)
# is the one way in.  cmake -DROOT=<source tree> -P check_suite_registration.cmake
cmake_minimum_required(VERSION 3.21)
file(GLOB_RECURSE lists ${ROOT}/tests/CMakeLists.txt ${ROOT}/bench/CMakeLists.txt
     ${ROOT}/fuzz/CMakeLists.txt ${ROOT}/src/CMakeLists.txt ${ROOT}/tools/CMakeLists.txt)
set(offenders)
foreach(list ${lists})
  file(STRINGS ${list} calls REGEX "^[ \t]*gtest_discover_tests[ \t]*\\(")
  if(calls)
    file(RELATIVE_PATH name ${ROOT} ${list})
    list(APPEND offenders ${name})
  endif()
endforeach()
if(offenders)
  list(JOIN offenders "\n  " text)
  message(FATAL_ERROR "call pelmar_discover_tests instead of gtest_discover_tests in:\n  ${text}")
endif()
list(LENGTH lists count)
message(STATUS "${count} CMakeLists.txt checked: no suite bypasses pelmar_discover_tests")
