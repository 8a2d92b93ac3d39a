# Helpers shared by every module, test folder and benchmark.

# Include roots. Every library exports a folder of its own below the build folder
# that holds only links to the headers it offers, so code sees the headers of its own
# library and of the libraries it links, and nothing else: an include that breaks the
# layering does not compile. Spellings stay "<Module>/<File>.h" and
# "engine/<Area>/<File>.h".
set(ZEL_INCLUDE_ROOTS "${CMAKE_BINARY_DIR}/include-roots")

# zel_include_root(<target> <link> <folder>)
# Makes <link> (a path such as "Core" or "engine/Tasks") in the include root of
# <target> point at <folder>, and returns the root in ZEL_INCLUDE_ROOT.
function(zel_include_root target link folder)
  set(_root "${ZEL_INCLUDE_ROOTS}/${target}")
  set(_link "${_root}/${link}")
  get_filename_component(_parent "${_link}" DIRECTORY)
  file(MAKE_DIRECTORY "${_parent}")
  file(CREATE_LINK "${folder}" "${_link}" SYMBOLIC)
  set(ZEL_INCLUDE_ROOT "${_root}" PARENT_SCOPE)
endfunction()

# zel_module(<Name> [DEPS <targets>...])
# Makes one static library from every .cpp under the calling folder (game/<Name>/).
# Its headers are included as "<Name>/<File>.h"; the library exports only its own
# folder, and links (and so sees) only the modules named in DEPS and theirs.
function(zel_module name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  get_filename_component(_folder "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
  zel_include_root(${name} "${_folder}" "${CMAKE_CURRENT_SOURCE_DIR}")
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(_src)
    add_library(${name} STATIC ${_src})
    target_include_directories(${name} PUBLIC "${ZEL_INCLUDE_ROOT}")
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${ZEL_INCLUDE_ROOT}")
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# zel_test(<Name> LIBS <targets>...)
# One GoogleTest executable from every .cpp in the calling folder, run by ctest. Its
# main() (tests/support) gives every test an Engine::Runtime of its own.
function(zel_test name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_executable(${name} ${_src})
  # The test programs start with zelmora's app info (name and asset folders); their
  # main() (ZelTestSupport) gives every test a runtime of its own.
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} ZelmoraAppInfoAtStart ZelTestSupport GTest::gtest GTest::gmock)
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
  target_compile_definitions(${name} PRIVATE
    ZEL_ASSETS_DIR="${ZEL_ASSETS_DIR}"
    ZEL_GENERATED_ASSETS_DIR="${ZEL_GENERATED_ASSETS_DIR}"
    ZEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    ZEL_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures"
    ZEL_BINARY_DIR="${CMAKE_BINARY_DIR}")
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=detect_leaks=0"
    TIMEOUT 600)
endfunction()

# zel_bench(<Name> LIBS <targets>...)
function(zel_bench name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_executable(${name} ${_src})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} ZelmoraAppInfoAtStart benchmark::benchmark benchmark::benchmark_main)
endfunction()

# Adds every folder below <root> (at any depth) that holds a CMakeLists.txt.
function(zel_add_subdirs_with_cmakelists root)
  file(GLOB_RECURSE _lists "${root}/*/CMakeLists.txt")
  list(SORT _lists)
  foreach(_l IN LISTS _lists)
    get_filename_component(_d "${_l}" DIRECTORY)
    add_subdirectory("${_d}")
  endforeach()
endfunction()

# zel_link_closure(<target> <out-var>)
# Every target and library that <target> links, directly or through the libraries it
# links (generator expressions such as $<LINK_ONLY:...> are looked through).
function(zel_link_closure target out)
  set(_seen "")
  set(_todo "${target}")
  while(_todo)
    list(POP_FRONT _todo _t)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" _t "${_t}")
    if(_t IN_LIST _seen OR _t STREQUAL "")
      continue()
    endif()
    list(APPEND _seen "${_t}")
    if(TARGET "${_t}")
      get_target_property(_type "${_t}" TYPE)
      get_target_property(_imported "${_t}" IMPORTED)
      set(_libs "")
      if(NOT _imported AND NOT _type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(_direct "${_t}" LINK_LIBRARIES)
        if(_direct)
          list(APPEND _libs ${_direct})
        endif()
      endif()
      get_target_property(_iface "${_t}" INTERFACE_LINK_LIBRARIES)
      if(_iface)
        list(APPEND _libs ${_iface})
      endif()
      list(APPEND _todo ${_libs})
    endif()
  endwhile()
  list(REMOVE_ITEM _seen "${target}")
  set(${out} "${_seen}" PARENT_SCOPE)
endfunction()

# zel_check_no_presentation(<target>)
# Stops the configure step when <target> links the engine's presentation library or
# any SDL library, directly or through the libraries it links.
function(zel_check_no_presentation target)
  zel_link_closure(${target} _closure)
  foreach(_item IN LISTS _closure)
    string(TOLOWER "${_item}" _lower)
    if(_item STREQUAL "EnginePresentation" OR _lower MATCHES "sdl")
      message(FATAL_ERROR "${target} must link without the engine's presentation and SDL, but its link closure holds ${_item}")
    endif()
  endforeach()
endfunction()
