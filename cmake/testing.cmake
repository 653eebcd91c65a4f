# How every GoogleTest suite is registered with CTest.
include(GoogleTest)

# Every test needs the fixture "home" (tests/home): the home folder is noted before the first
# test and compared after the last. Every test also gets a temporary folder of this build's
# (PELMAR_TEST_TMPDIR as TMPDIR), so that what a test's Wine prefix left under HOME names this
# run, and another checkout's run on the same machine is told apart. add_test gives both to
# each test it makes, once the folder's CMakeLists.txt has set its own properties (a later
# FIXTURES_REQUIRED or ENVIRONMENT would replace them). The arguments reach the built-in
# command exactly as given, empty ones and semicolons included.
set(PELMAR_TEST_TMPDIR ${CMAKE_BINARY_DIR}/Testing/tmp)
function(add_test)
  set(call "_add_test(")
  math(EXPR last "${ARGC} - 1")
  foreach(i RANGE ${last})
    string(APPEND call " [==[${ARGV${i}}]==]")
  endforeach()
  cmake_language(EVAL CODE "${call})")
  if(ARGV0 STREQUAL "NAME")
    set(name "${ARGV1}")
  else()
    set(name "${ARGV0}")
  endif()
  if(NOT name MATCHES "^home\\.")
    cmake_language(EVAL CODE
      "cmake_language(DEFER CALL set_property TEST [==[${name}]==] APPEND PROPERTY FIXTURES_REQUIRED home)")
  endif()
  cmake_language(EVAL CODE
    "cmake_language(DEFER CALL set_property TEST [==[${name}]==] APPEND PROPERTY ENVIRONMENT [==[TMPDIR=${PELMAR_TEST_TMPDIR}]==])")
endfunction()

# pelmar_discover_tests(target [gtest_discover_tests arguments...])
# In a Windows cross build the tests are listed when CTest runs (so building starts no Wine),
# waiting for the Wine prefix as long as its making may take, and each needs the prefix's
# server (whose fixture the home folder's check also sets up and cleans up); elsewhere each
# needs the fixture "home".
function(pelmar_discover_tests target)
  if(CMAKE_CROSSCOMPILING AND WIN32)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "PROPERTIES")
    gtest_discover_tests(${target} ${arg_UNPARSED_ARGUMENTS}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT ${PELMAR_WINE_DISCOVERY_SECONDS}
      PROPERTIES ${arg_PROPERTIES} FIXTURES_REQUIRED wine ENVIRONMENT TMPDIR=${PELMAR_TEST_TMPDIR})
  else()
    # A second PROPERTIES adds to the first; a caller's FIXTURES_REQUIRED would replace it.
    gtest_discover_tests(${target}
      PROPERTIES FIXTURES_REQUIRED home ENVIRONMENT TMPDIR=${PELMAR_TEST_TMPDIR} ${ARGN})
  endif()
endfunction()
