# GoogleTest for the cross target: built once per build tree from Debian's source package by
# cross_googletest.cmake, then found like an installed package.
set(PELMAR_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources to cross-build")
set(prefix ${CMAKE_BINARY_DIR}/googletest)
if(NOT EXISTS ${prefix}/lib/cmake/GTest/GTestConfig.cmake)
  message(STATUS "Cross-building GoogleTest from ${PELMAR_GOOGLETEST_SOURCE}")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${PELMAR_GOOGLETEST_SOURCE}
            -DBINARY=${CMAKE_BINARY_DIR}/googletest-build -DPREFIX=${prefix}
            -DTOOLCHAIN=${CMAKE_TOOLCHAIN_FILE} -DGENERATOR=${CMAKE_GENERATOR}
            -P ${CMAKE_CURRENT_LIST_DIR}/cross_googletest.cmake
    RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "GoogleTest could not be cross-built")
  endif()
endif()
set(GTest_DIR ${prefix}/lib/cmake/GTest CACHE PATH "" FORCE)
unset(prefix)
