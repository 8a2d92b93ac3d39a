# Helpers shared by every module, test folder and benchmark.

# zel_module(<Name> [DEPS <targets>...] [PUBLIC_INCLUDE <dir>])
# Makes one static library from every .cpp under the calling folder. Headers are
# included by their path below game/ or engine/ ("Core/Logger.h").
function(zel_module name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(_src)
    add_library(${name} STATIC ${_src})
    target_include_directories(${name} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}/..")
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${CMAKE_CURRENT_SOURCE_DIR}/..")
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
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} ZelTestSupport GTest::gtest GTest::gmock)
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
  target_compile_definitions(${name} PRIVATE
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
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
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
