# Fails when a Windows program imports a DLL that a bare Windows system does not have (the
# compiler's runtime, winpthreads, anything else a PC would have to be given):
#   cmake -DOBJDUMP=<x86_64-w64-mingw32-objdump> -DPROGRAM=<file.exe> -P check_system_imports.cmake
# -DLOADED_LATER=a.dll,b.dll: DLLs the program loads on first use, which it must not import
# (each import is loaded before the program's first line runs). -DSTRIPPED=ON: the program
# carries no symbols.
cmake_minimum_required(VERSION 3.21)
# The system's own: the Win32 API, the controls and sound, and the C runtime every Windows
# has carried since XP.
set(system_dlls
  advapi32.dll comctl32.dll comdlg32.dll gdi32.dll kernel32.dll msvcrt.dll ole32.dll
  oleaut32.dll shell32.dll shlwapi.dll user32.dll uxtheme.dll version.dll winmm.dll)
string(REPLACE "," ";" LOADED_LATER "${LOADED_LATER}")
set(early)
execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} RESULT_VARIABLE rc OUTPUT_VARIABLE dump
                ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${PROGRAM} failed: ${err}")
endif()
string(REGEX MATCHALL "DLL Name: [^\n]+" lines "${dump}")
if(NOT lines)
  message(FATAL_ERROR "${PROGRAM} imports nothing: not a program objdump can read")
endif()
set(foreign)
set(all)
foreach(line ${lines})
  string(REGEX REPLACE "DLL Name: " "" dll "${line}")
  string(STRIP "${dll}" dll)
  string(TOLOWER "${dll}" name)
  list(APPEND all ${dll})
  if(NOT name IN_LIST system_dlls AND NOT name MATCHES "^api-ms-win-")
    list(APPEND foreign ${dll})
  endif()
  if(name IN_LIST LOADED_LATER)
    list(APPEND early ${dll})
  endif()
endforeach()
if(foreign)
  message(FATAL_ERROR "${PROGRAM} needs DLLs a Windows PC does not have: ${foreign}")
endif()
if(early)
  message(FATAL_ERROR "${PROGRAM} imports ${early}, which it loads on first use")
endif()
if(STRIPPED)
  execute_process(COMMAND ${OBJDUMP} -h -t ${PROGRAM} OUTPUT_VARIABLE sections)
  if(sections MATCHES "\\.debug_|\\[ *[0-9]+\\]\\(sec")
    message(FATAL_ERROR "${PROGRAM} is not stripped")
  endif()
endif()
message(STATUS "${PROGRAM} imports only system DLLs: ${all}")
