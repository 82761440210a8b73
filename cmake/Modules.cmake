# Warnings apply to the project's own code only; third-party headers are SYSTEM includes.
set(STACKFORT_WARNINGS -Wall -Wextra -Wpedantic -Werror -Wshadow -Wnon-virtual-dtor
    -Wold-style-cast -Wcast-align -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough
    -Wmisleading-indentation -Wduplicated-cond -Wlogical-op)

# The linker: mold, else lld, else the compiler's default. GNU ld spends minutes linking the many
# test programs of a sanitizer build; the faster linkers produce the same programs.
option(STACKFORT_FAST_LINKER "Link with mold or lld when one is installed" ON)
if(STACKFORT_FAST_LINKER)
  include(CheckLinkerFlag)
  foreach(linker mold lld)
    check_linker_flag(CXX -fuse-ld=${linker} STACKFORT_LINKER_${linker})
    if(STACKFORT_LINKER_${linker})
      add_link_options(-fuse-ld=${linker})
      break()
    endif()
  endforeach()
endif()

set(STACKFORT_SANITIZER_FLAGS)
if(STACKFORT_SANITIZE)
  # -O1 keeps sanitized test runs quick without hiding much from the checkers.
  set(STACKFORT_SANITIZER_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_compile_options(-O1)
  add_compile_options(${STACKFORT_SANITIZER_FLAGS})
  add_link_options(${STACKFORT_SANITIZER_FLAGS})
endif()
if(STACKFORT_THREAD_SANITIZE)
  if(STACKFORT_SANITIZE)
    message(FATAL_ERROR "STACKFORT_THREAD_SANITIZE and STACKFORT_SANITIZE cannot be combined: "
        "ThreadSanitizer and AddressSanitizer each need a build of their own")
  endif()
  set(STACKFORT_SANITIZER_FLAGS -fsanitize=thread -fno-omit-frame-pointer)
  add_compile_options(-O1)
  add_compile_options(${STACKFORT_SANITIZER_FLAGS})
  add_link_options(${STACKFORT_SANITIZER_FLAGS})
endif()

# Unity builds: the sources of each library and test executable are compiled in batches, so the
# headers they share (the JSON library, GoogleTest, the engine's own) are parsed once a batch.
# A file-local helper therefore needs a name of its own within its folder.
option(STACKFORT_UNITY "Compile each library's and test executable's sources in batches (unity build)" ON)

function(stackfort_warnings target)
  target_compile_options(${target} PRIVATE ${STACKFORT_WARNINGS})
endfunction()

function(stackfort_unity target)
  if(STACKFORT_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  endif()
endfunction()

# stackfort_module(NAME DIR <dir> [DEPS ...]): a static library of every source in <dir>.
function(stackfort_module name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  if(NOT sources)
    # A folder with nothing to compile yet still passes its dependencies on.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  # BUILD_*: the project's version and source tree under names engine code can use unchanged
  # in any product.
  target_compile_definitions(${name} PUBLIC BUILD_VERSION="${PROJECT_VERSION}"
      BUILD_SOURCE_DIR="${PROJECT_SOURCE_DIR}" STACKFORT_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  stackfort_warnings(${name})
  stackfort_unity(${name})
endfunction()

# Shared test helpers (temporary folders, environment, file-size limits, a quiet log), compiled
# once for every test executable; an object library, so that the quiet log's static
# registration is linked into each.
function(stackfort_test_support)
  file(GLOB support CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/support/*.cpp)
  add_library(stackfort_test_support OBJECT ${support})
  target_link_libraries(stackfort_test_support PUBLIC engine_services GTest::gtest GTest::gmock)
  target_include_directories(stackfort_test_support PUBLIC ${PROJECT_SOURCE_DIR})
  stackfort_warnings(stackfort_test_support)
endfunction()

# engine_module(...): the same, under a name that keeps the product out of engine/.
macro(engine_module)
  stackfort_module(${ARGN})
endmacro()

# stackfort_tests(NAME DIR <dir> DEPS ...): one GoogleTest executable for the tests in <dir>.
# COST: how long its tests run, relative to the others; ctest starts costly tests first, so that
# a few long ones do not run alone at the end of a run on few cores.
function(stackfort_tests name)
  cmake_parse_arguments(ARG "" "DIR;COST" "DEPS" ${ARGN})
  if(NOT ARG_COST)
    set(ARG_COST 1)
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  if(NOT TARGET stackfort_test_support)
    stackfort_test_support()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} stackfort_test_support engine_services GTest::gtest
      GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  stackfort_warnings(${name})
  stackfort_unity(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "STACKFORT_ASSETS=${PROJECT_SOURCE_DIR}/assets" COST ${ARG_COST})
endfunction()
