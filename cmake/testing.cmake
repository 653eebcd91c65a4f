# How every GoogleTest suite is registered with CTest.
include(GoogleTest)

# pelmar_discover_tests(target [gtest_discover_tests arguments...])
# In a Windows cross build the tests are listed when CTest runs (so building starts no Wine),
# with time for the first run to make the Wine prefix, and each needs the prefix's server.
function(pelmar_discover_tests target)
  if(CMAKE_CROSSCOMPILING AND WIN32)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "PROPERTIES")
    gtest_discover_tests(${target} ${arg_UNPARSED_ARGUMENTS}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 300
      PROPERTIES ${arg_PROPERTIES} FIXTURES_REQUIRED wine)
  else()
    gtest_discover_tests(${target} ${ARGN})
  endif()
endfunction()
