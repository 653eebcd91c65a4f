# Builds GoogleTest for the cross target from Debian's googletest source package, once, and
# installs it into a prefix of the build tree. Run as a script:
#   cmake -DSOURCE=/usr/src/googletest -DBINARY=<dir> -DPREFIX=<dir> -DTOOLCHAIN=<file>
#         -DGENERATOR=Ninja -P cross_googletest.cmake
foreach(var SOURCE BINARY PREFIX TOOLCHAIN GENERATOR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "cross_googletest.cmake needs -D${var}=...")
  endif()
endforeach()
if(NOT EXISTS ${SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "no GoogleTest sources in ${SOURCE}: install the googletest package "
                      "(scripts/install-deps windows)")
endif()

function(run step)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "GoogleTest ${step} failed:\n${out}")
  endif()
endfunction()

run(configure ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -G ${GENERATOR}
    -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN} -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_INSTALL_PREFIX=${PREFIX} -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON)
run(build ${CMAKE_COMMAND} --build ${BINARY})
run(install ${CMAKE_COMMAND} --install ${BINARY})
