# cmake -DPROGRAM=<file> -P CheckNoSdl.cmake
# Fails when the program needs an SDL shared library at run time.
if(NOT EXISTS "${PROGRAM}")
  message(FATAL_ERROR "no program at ${PROGRAM}")
endif()
file(GET_RUNTIME_DEPENDENCIES
  EXECUTABLES "${PROGRAM}"
  RESOLVED_DEPENDENCIES_VAR _resolved
  UNRESOLVED_DEPENDENCIES_VAR _unresolved)
set(_found "")
foreach(_lib IN LISTS _resolved _unresolved)
  get_filename_component(_name "${_lib}" NAME)
  string(TOLOWER "${_name}" _lower)
  if(_lower MATCHES "sdl")
    list(APPEND _found "${_name}")
  endif()
endforeach()
list(LENGTH _resolved _count)
if(_found)
  message(FATAL_ERROR "${PROGRAM} needs ${_found}")
endif()
message(STATUS "${PROGRAM} needs ${_count} shared libraries, none of them SDL")
