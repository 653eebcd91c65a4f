# Windows programs of a cross build run under Wine: CMake's cross-compiling emulator is a
# wrapper that gives this build tree its own Wine prefix, made on first use.
find_program(PELMAR_WINE NAMES wine REQUIRED)
find_program(PELMAR_WINESERVER NAMES wineserver REQUIRED)
find_program(PELMAR_FLOCK NAMES flock REQUIRED)
find_program(PELMAR_TIMEOUT NAMES timeout REQUIRED)
set(PELMAR_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
# A making of the prefix that fails is tried afresh, this many times; each of its three steps
# is given this long (a fresh prefix takes 10 to 30 s on a loaded machine).
set(PELMAR_WINE_TRIES 3)
set(PELMAR_WINE_STEP_SECONDS 120)
# The test discovery waits as long as the tests do: every try failing at the limit of each of
# its steps, and a minute for the listing itself.
math(EXPR PELMAR_WINE_DISCOVERY_SECONDS
     "${PELMAR_WINE_TRIES} * 3 * (${PELMAR_WINE_STEP_SECONDS} + 10) + 60")
# pelmar_configure_wine_run(FILE PREFIX [TRIES]): a wrapper like the build's own, over PREFIX.
function(pelmar_configure_wine_run file prefix)
  set(PELMAR_WINEPREFIX ${prefix})
  if(ARGC GREATER 2)
    set(PELMAR_WINE_TRIES ${ARGV2})
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/cmake/wine_run.sh.in ${file} @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE)
endfunction()
pelmar_configure_wine_run(${CMAKE_BINARY_DIR}/wine-run ${PELMAR_WINEPREFIX})
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)

# Every test run under Wine needs the prefix's server; the last one ends it, so a test run
# leaves no wineserver behind. Called where the tests are declared.
function(pelmar_add_wine_fixture)
  add_test(NAME wine.end_prefix_server
    COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${PELMAR_WINEPREFIX}
            TMPDIR=${PELMAR_WINEPREFIX}.tmp
            sh -c "'${PELMAR_WINESERVER}' -k 2>/dev/null; '${PELMAR_WINESERVER}' -w")
  set_tests_properties(wine.end_prefix_server PROPERTIES FIXTURES_CLEANUP wine)
endfunction()

# pelmar_check_system_imports(target [STRIPPED] [LOADED_LATER dll...]): a test that the
# program runs on a bare Windows, its runtime linked in and nothing imported beyond the
# system's own DLLs; that it does not import the DLLs it loads on first use; and, with
# STRIPPED, that it carries no symbols.
find_program(PELMAR_MINGW_OBJDUMP NAMES ${PELMAR_MINGW_TRIPLET}-objdump REQUIRED)
function(pelmar_check_system_imports target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "STRIPPED" "" "LOADED_LATER")
  string(REPLACE ";" "," later "${arg_LOADED_LATER}")
  add_test(NAME win32.system_imports.${target}
    COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${PELMAR_MINGW_OBJDUMP} -DPROGRAM=$<TARGET_FILE:${target}>
            -DSTRIPPED=${arg_STRIPPED} "-DLOADED_LATER=${later}"
            -P ${PROJECT_SOURCE_DIR}/cmake/check_system_imports.cmake)
endfunction()
