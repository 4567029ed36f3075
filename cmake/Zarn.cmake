# Helpers shared by every folder's CMakeLists.txt.

# Every part sees only its own folder and the folders of the parts it links: its include scope is
# a folder of the build holding one link, named like the part's folder, to that folder. So
# `#include "platform/File.h"` compiles in a part only when the part links zplatform (directly or
# through a part it links), and the layer order is held by the build itself.
#   zarn_scope(TARGET FOLDER)   FOLDER relative to the project root, e.g. host/services
function(zarn_scope target folder)
  set(scope ${CMAKE_BINARY_DIR}/scopes/${target})
  get_filename_component(parent ${scope}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  set(current "")
  if(IS_SYMLINK ${scope}/${folder})
    file(READ_SYMLINK ${scope}/${folder} current)
  endif()
  if(NOT current STREQUAL "${PROJECT_SOURCE_DIR}/${folder}")
    file(REMOVE ${scope}/${folder})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${scope}/${folder} SYMBOLIC)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${scope})
  elseif(type MATCHES "EXECUTABLE|MODULE_LIBRARY|SHARED_LIBRARY")
    target_include_directories(${target} PRIVATE ${scope})
  else()
    target_include_directories(${target} PUBLIC ${scope})
  endif()
endfunction()

# What a program outside the layers (tests, test doubles, fuzz targets, benchmarks) sees besides
# the parts it links: the tests' own folder, as "tests/..." and as "support/..." and the like.
function(zarn_outside_scope target)
  zarn_scope(${target} tests)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
endfunction()

# A static part of one or more deliverables, built from every .cpp in the calling folder.
#   zarn_part(NAME [LIBS lib...] [SOURCES file...])
function(zarn_part name)
  cmake_parse_arguments(P "" "" "LIBS;SOURCES" ${ARGN})
  if(NOT P_SOURCES)
    file(GLOB P_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(NOT P_SOURCES)
    # Headers only, so far.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${P_LIBS})
  else()
    add_library(${name} STATIC ${P_SOURCES})
    target_link_libraries(${name} PUBLIC ${P_LIBS})
  endif()
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  zarn_scope(${name} ${folder})
endfunction()

# Shared-memory objects that the tests of this build make carry this scope (TILMORA_SHM_SCOPE, set
# by tests/leftovers/ShmScope.cpp in every test program) at the front of their names, so that the
# check run after every test (tests/leftovers) sees only this build's, whatever else runs here.
string(MD5 ZARN_SHM_TAG "${CMAKE_BINARY_DIR}")
string(SUBSTRING "${ZARN_SHM_TAG}" 0 10 ZARN_SHM_TAG)
set(ZARN_SHM_TAG "zt${ZARN_SHM_TAG}-")

# A GoogleTest program made of every .cpp in the calling folder, registered with CTest. Every
# test requires the fixture zarn_shm, whose clean-up check runs after the last of them. Each test
# may take TIMEOUT seconds (120 unless given).
#   zarn_test(NAME [LIBS lib...] [SOURCES file...] [ENV VAR=value...] [TIMEOUT seconds])
function(zarn_test name)
  if(NOT ZARN_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "TIMEOUT" "LIBS;SOURCES;ENV" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  if(NOT T_SOURCES)
    file(GLOB T_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_executable(${name} ${T_SOURCES} ${PROJECT_SOURCE_DIR}/tests/leftovers/ShmScope.cpp)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  zarn_outside_scope(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    ZARN_SOURCE_DIR="${PROJECT_SOURCE_DIR}" ZARN_BIN_DIR="${ZARN_BIN_DIR}"
    ZARN_BUILD_DIR="${CMAKE_BINARY_DIR}" ZARN_SHM_TAG="${ZARN_SHM_TAG}")
  # The discovery passes the properties on as one flat list: an empty ENVIRONMENT would take the
  # next name as its value, so it comes last and only when there is one.
  set(T_PROPERTIES TIMEOUT ${T_TIMEOUT} FIXTURES_REQUIRED zarn_shm)
  if(T_ENV)
    list(APPEND T_PROPERTIES ENVIRONMENT "${T_ENV}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ${T_PROPERTIES})
endfunction()

# A libFuzzer target; its seed files live in tests/fuzz/corpus/NAME.
#   zarn_fuzz(NAME SOURCES file... LIBS lib...)
function(zarn_fuzz name)
  if(NOT ZARN_FUZZ)
    return()
  endif()
  cmake_parse_arguments(F "" "" "LIBS;SOURCES" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  zarn_outside_scope(${name})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${F_LIBS})
endfunction()

# A Google Benchmark program.
#   zarn_bench(NAME SOURCES file... LIBS lib...)
function(zarn_bench name)
  cmake_parse_arguments(B "" "" "LIBS;SOURCES" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  zarn_scope(${name} bench)
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
endfunction()

# Adds every sub-folder of the calling folder that has a CMakeLists.txt, in name order.
function(zarn_add_child_dirs)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
