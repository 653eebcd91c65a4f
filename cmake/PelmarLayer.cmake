# pelmar_layer(<target> [BARE] [EXCLUDE <header>...])
#
# Gives the layer library <target>, defined in the current folder, an include root of its own:
# a folder in the build tree holding, for each header of the current folder (subfolders are
# other layers), a one-line header of the same name that forwards to it. The headers are
# found under the folder's path below src/ ("device/modes.h", "platform/linux/drive_path.h"),
# or with BARE by their bare names. EXCLUDE keeps headers private to the folder. The root is added
# PUBLIC, so a target sees a layer's headers only when it links that layer, directly or
# through a layer that does: an include the folder's README does not allow fails to compile.
# Forwarding files rather than links, so diagnostics name the real header and any host works.
function(pelmar_layer target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "BARE" "" "EXCLUDE")
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  if(arg_BARE)
    set(dir ${root})
  else()
    file(RELATIVE_PATH prefix ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
    if(prefix MATCHES "^\\.\\.")
      message(FATAL_ERROR "pelmar_layer(${target}): a folder outside src/ needs BARE")
    endif()
    set(dir ${root}/${prefix})
  endif()

  # A header added later re-runs CMake; one removed loses its forwarder.
  file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(arg_EXCLUDE)
    list(REMOVE_ITEM headers ${arg_EXCLUDE})
  endif()
  file(GLOB_RECURSE stale LIST_DIRECTORIES false RELATIVE ${dir} ${dir}/*)
  list(REMOVE_ITEM stale ${headers})
  foreach(name IN LISTS stale)
    file(REMOVE ${dir}/${name})
  endforeach()
  foreach(name IN LISTS headers)
    # Rewritten only when its text changes, so a configure run rebuilds nothing.
    file(CONFIGURE OUTPUT ${dir}/${name}
         CONTENT "#include \"${CMAKE_CURRENT_SOURCE_DIR}/${name}\"\n" @ONLY)
  endforeach()

  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${root}>)
endfunction()
