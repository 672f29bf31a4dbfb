# Helpers that turn the folder layout into targets, so that adding a source,
# a test, a benchmark or a fuzz target is adding a file.

# Every .cpp/.c under the given folders, sub-folders included, into out_var.
function(zv_sources_under out_var)
  set(sources)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
    list(APPEND sources ${found})
  endforeach()
  set(${out_var} ${sources} PARENT_SCOPE)
endfunction()

# A static library from every .cpp/.c under the given folders.
function(zv_layer_library name)
  cmake_parse_arguments(ARG "" "" "DIRS" ${ARGN})
  zv_sources_under(sources ${ARG_DIRS})
  if(sources)
    add_library(${name} STATIC ${sources})
  else()
    # A layer with no code yet still exists as a target, so that the layers
    # above can name it.
    add_library(${name} INTERFACE)
  endif()
endfunction()

# An object library from every .cpp/.c under the given folders, for a layer
# that is built into a larger library but compiles with its own include
# folders.
function(zv_layer_objects name)
  cmake_parse_arguments(ARG "" "" "DIRS" ${ARGN})
  zv_sources_under(sources ${ARG_DIRS})
  add_library(${name} OBJECT ${sources})
endfunction()

# An include folder in the build tree that shows only the named source
# folders of SOURCE_ROOT (as links), so that a layer given it can include
# "<folder>/..." headers of the layers it may see and of no other.
function(zv_layer_view out_var)
  cmake_parse_arguments(ARG "" "NAME;SOURCE_ROOT" "SHOWS" ${ARGN})
  set(view ${CMAKE_CURRENT_BINARY_DIR}/layer_views/${ARG_NAME})
  file(MAKE_DIRECTORY ${view})
  foreach(folder IN LISTS ARG_SHOWS)
    file(CREATE_LINK ${ARG_SOURCE_ROOT}/${folder} ${view}/${folder} SYMBOLIC)
  endforeach()
  set(${out_var} ${view} PARENT_SCOPE)
endfunction()

# Links a layer library whether it has code yet (STATIC) or not (INTERFACE).
function(zv_layer_link name)
  get_target_property(type ${name} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_link_libraries(${name} INTERFACE ${ARGN})
  else()
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
endfunction()

# Shows a layer library's header folders to it and to everything that links
# it, whether it has code yet or not.
function(zv_layer_include name)
  get_target_property(type ${name} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${name} INTERFACE ${ARGN})
  else()
    target_include_directories(${name} PUBLIC ${ARGN})
  endif()
endfunction()

# The test files a build compiles: all of them, or only those whose
# "<layer>/<name>_test" matches this regular expression (the ThreadSanitizer
# build compiles only the tests it runs).
# GoogleTest's and GoogleMock's headers, read by every test file, compiled
# once per test program. A build without it (and without ZV_TEST_UNITY)
# still catches a test file that forgets to include them.
option(ZV_TEST_PCH "Precompile the test frameworks' headers for the test programs" OFF)

set(ZV_TEST_FILTER "" CACHE STRING "Regular expression over <layer>/<name>_test: build only the matching test files")

# One GoogleTest program, <prefix>_tests, from every <name>_test.cpp in DIR
# (linking one program per layer instead of one per file is most of what a
# fresh build saves). CTest still runs each file as its own test,
# <prefix>_<name>, in its own process (tests/runner/test_main.cpp picks the
# file's tests), so that files run side by side and apart as before. Each
# file also has a target <prefix>_<name>_test that builds the program, for
# building what one test needs. Shared test helpers live in tests/support.
function(zv_unit_tests prefix dir)
  cmake_parse_arguments(ARG "" "" "LIBS;LABELS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  set(program ${prefix}_tests)
  set(sources)
  foreach(src IN LISTS tests)
    get_filename_component(file ${src} NAME_WE)
    if(NOT ZV_TEST_FILTER STREQUAL "" AND NOT "${prefix}/${file}" MATCHES "${ZV_TEST_FILTER}")
      continue()
    endif()
    list(APPEND sources ${src})
    string(REGEX REPLACE "_test$" "" stem ${file})
    add_custom_target(${prefix}_${stem}_test DEPENDS ${program})
    add_test(NAME ${prefix}_${stem} COMMAND ${program} --zv_test_file=${file}.cpp)
    # LeakSanitizer's check at exit stops and scans every thread, so a test
    # program ends with its main thread alone. The software renderer draws
    # on the test's own thread (no rasteriser threads), and Mesa keeps no
    # shader cache on disk, whose thread would only end among the exit
    # handlers. The programs that run the game pass all of this on to it.
    # The check at exit also scans each thread's dynamic TLS as the runtime
    # recorded it from __tls_get_addr; with this C library it guesses a
    # block's bounds from the 16 bytes before it, which for the GL driver's
    # compiler library (dlopened, so its TLS is dynamic) are a heap chunk's
    # header: now and then the guess is wild and the check crashes. Those
    # blocks are heap blocks the thread's descriptor points to, so the check
    # still scans them without the interception.
    #
    # Options in ASAN_OPTIONS from outside (scripts/test's symbolize=0) come
    # after these, so they can add to them or override them.
    set_tests_properties(${prefix}_${stem} PROPERTIES
      LABELS "${prefix};${ARG_LABELS}"
      ENVIRONMENT "ZV_SOURCE_DIR=${CMAKE_SOURCE_DIR};ZV_BINARY_DIR=${CMAKE_BINARY_DIR};SDL_VIDEODRIVER=offscreen;ALSOFT_DRIVERS=null;LP_NUM_THREADS=0;MESA_SHADER_CACHE_DISABLE=true;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0;TSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/tsan.supp:exitcode=66"
      ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_prepend:detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0:"
      TIMEOUT 600)
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_executable(${program} ${sources})
  target_link_libraries(${program} PRIVATE zvtestrunner zvtestsupport ${ARG_LIBS} GTest::gtest GTest::gmock)
  if(ZV_TEST_UNOPTIMISED)
    target_compile_options(${program} PRIVATE -O0)
  endif()
  # libFuzzer's coverage is for the code the fuzz targets run; a test
  # program's own files need none, and it is a fifth of what they cost to
  # compile under the sanitizers.
  if(ZV_FUZZ)
    target_compile_options(${program} PRIVATE -fno-sanitize=fuzzer-no-link)
  endif()
  # A build with ZV_TEST_UNITY compiles the test files in unity batches too,
  # so the file-local names of one program's test files must all differ
  # (which files share a batch changes as files are added); a build without
  # it compiles them file by file and so checks that each file includes
  # what it uses.
  if(ZV_TEST_UNITY)
    set_target_properties(${program} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ZV_UNITY_BATCH})
  else()
    set_target_properties(${program} PROPERTIES UNITY_BUILD OFF)
  endif()
  if(ZV_TEST_PCH)
    target_precompile_headers(${program} PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
    # clang stamps a precompiled header with its build time, which would
    # keep ccache from reusing the files compiled with it.
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
      target_compile_options(${program} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
    endif()
  endif()
endfunction()

# What one test file needs beyond its layer's program: targets built before
# it (DEPENDS) and definitions for its compilation (DEFINES). Does nothing
# for a file the build leaves out (see ZV_TEST_FILTER).
function(zv_test_needs prefix stem)
  cmake_parse_arguments(ARG "" "" "DEPENDS;DEFINES" ${ARGN})
  if(NOT TARGET ${prefix}_${stem}_test)
    return()
  endif()
  if(ARG_DEPENDS)
    add_dependencies(${prefix}_tests ${ARG_DEPENDS})
  endif()
  if(ARG_DEFINES)
    if(ZV_TEST_UNITY)
      # CMake leaves a file with definitions of its own out of the unity
      # batches; the program's files share them instead (no two files give
      # one name different values).
      target_compile_definitions(${prefix}_tests PRIVATE ${ARG_DEFINES})
    else()
      set_property(SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/${prefix}/${stem}_test.cpp APPEND PROPERTY
        COMPILE_DEFINITIONS ${ARG_DEFINES})
    endif()
  endif()
endfunction()

# One Google Benchmark executable per <name>_bench.cpp in DIR.
function(zv_benchmarks dir)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB benches CONFIGURE_DEPENDS ${dir}/*_bench.cpp)
  foreach(src IN LISTS benches)
    get_filename_component(stem ${src} NAME_WE)
    add_executable(${stem} ${src})
    target_link_libraries(${stem} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  endforeach()
endfunction()

# One libFuzzer executable per <name>_fuzz.cpp in DIR. CTest runs each one
# briefly over its seed corpus fuzz/corpus/<name>/ and the folders listed in
# ZV_FUZZ_SEEDS_<name>, when set (new inputs go to the build tree, never into
# the source tree), with the dictionary <name>.dict beside the target when
# there is one.
set(ZV_FUZZ_SECONDS 10 CACHE STRING "Seconds each fuzz target runs under CTest")
# The target "fuzzers" builds them all and only what they need.
function(zv_fuzzers dir)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB fuzzers CONFIGURE_DEPENDS ${dir}/*_fuzz.cpp)
  add_custom_target(fuzzers)
  foreach(src IN LISTS fuzzers)
    get_filename_component(stem ${src} NAME_WE)
    string(REGEX REPLACE "_fuzz$" "" name ${stem})
    add_executable(${stem} ${src})
    add_dependencies(fuzzers ${stem})
    target_link_libraries(${stem} PRIVATE ${ARG_LIBS})
    target_link_options(${stem} PRIVATE -fsanitize=fuzzer)
    set(work ${CMAKE_CURRENT_BINARY_DIR}/corpus/${name})
    file(MAKE_DIRECTORY ${work})
    set(seeds ${ZV_FUZZ_SEEDS_${name}})
    if(EXISTS ${dir}/corpus/${name})
      list(PREPEND seeds ${dir}/corpus/${name})
    endif()
    # A dictionary of the format's words, when the target has one.
    set(dict)
    if(EXISTS ${dir}/${name}.dict)
      set(dict -dict=${dir}/${name}.dict)
    endif()
    add_test(NAME fuzz_${name}
      COMMAND ${stem} -max_total_time=${ZV_FUZZ_SECONDS} -rss_limit_mb=2048 -timeout=10 ${dict}
              ${work} ${seeds})
    set_tests_properties(fuzz_${name} PROPERTIES LABELS fuzz
      ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1")
  endforeach()
endfunction()
