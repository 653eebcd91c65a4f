# Programs the build itself runs (the alarm sound generator, the Windows resource generator,
# the meter stand-in of the Windows end-to-end run) are built for the build machine.
#
# A native build simply builds them. A cross build configures a second, native build of this
# source tree in <build>/host with PELMAR_HOST_TOOLS_ONLY=ON, which builds nothing but these
# tools and exports them; the cross build imports them under the same target names, so
# `COMMAND gen_alarm_wave` and `$<TARGET_FILE:meter-sim>` mean the native program either way.
# The native build is brought up to date by the target pelmar_host_tools before any of its
# programs is run.

# pelmar_host_executable(NAME SOURCES src... [LINK lib...])
# Declares a host tool. In a cross build it declares nothing: the target is the import.
function(pelmar_host_executable name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LINK")
  if(CMAKE_CROSSCOMPILING)
    if(NOT TARGET ${name})
      message(FATAL_ERROR "host tool ${name} is not exported by the native build in ${PELMAR_HOST_BUILD_DIR}")
    endif()
    return()
  endif()
  add_executable(${name} ${arg_SOURCES})
  if(arg_LINK)
    target_link_libraries(${name} PRIVATE ${arg_LINK})
  endif()
  set_property(GLOBAL APPEND PROPERTY PELMAR_HOST_TOOLS ${name})
endfunction()

# In the native tools-only build: writes the import file the cross build reads.
function(pelmar_export_host_tools)
  get_property(tools GLOBAL PROPERTY PELMAR_HOST_TOOLS)
  export(TARGETS ${tools} FILE ${CMAKE_BINARY_DIR}/pelmar-host-tools.cmake)
  list(JOIN tools "\n" lines)
  file(WRITE ${CMAKE_BINARY_DIR}/pelmar-host-tools.list "${lines}\n")
endfunction()

# In a cross build: configures the native tools-only build now and imports its programs.
function(pelmar_import_host_tools)
  set(host_dir ${CMAKE_BINARY_DIR}/host)
  set(PELMAR_HOST_BUILD_DIR ${host_dir} PARENT_SCOPE)
  # The native compilers, whatever the cross build was given.
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=CC --unset=CXX --unset=CFLAGS --unset=CXXFLAGS
            --unset=LDFLAGS
            ${CMAKE_COMMAND} -S ${PROJECT_SOURCE_DIR} -B ${host_dir} -G ${CMAKE_GENERATOR}
            -DCMAKE_BUILD_TYPE=Release -DPELMAR_HOST_TOOLS_ONLY=ON
    RESULT_VARIABLE rc
    OUTPUT_VARIABLE out
    ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "configuring the native host tools in ${host_dir} failed:\n${out}")
  endif()
  include(${host_dir}/pelmar-host-tools.cmake)

  file(STRINGS ${host_dir}/pelmar-host-tools.list tools)
  set(programs)
  foreach(tool ${tools})
    set_property(TARGET ${tool} PROPERTY IMPORTED_GLOBAL TRUE)
    get_target_property(program ${tool} IMPORTED_LOCATION_RELEASE)
    list(APPEND programs ${program})
  endforeach()
  # Always asks the native build, which does nothing when its programs are current.
  add_custom_target(pelmar_host_tools
    COMMAND ${CMAKE_COMMAND} --build ${host_dir}
    BYPRODUCTS ${programs}
    COMMENT "Building the native host tools"
    USES_TERMINAL
    VERBATIM)
  foreach(tool ${tools})
    add_dependencies(${tool} pelmar_host_tools)
  endforeach()
endfunction()
