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

# One GoogleTest executable per <name>_test.cpp in DIR, registered with CTest
# as <prefix>_<name>. Shared test helpers live in tests/support.
function(zv_unit_tests prefix dir)
  cmake_parse_arguments(ARG "" "" "LIBS;LABELS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  foreach(src IN LISTS tests)
    get_filename_component(stem ${src} NAME_WE)
    string(REGEX REPLACE "_test$" "" stem ${stem})
    set(exe ${prefix}_${stem}_test)
    add_executable(${exe} ${src})
    target_link_libraries(${exe} PRIVATE zvtestsupport ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    add_test(NAME ${prefix}_${stem} COMMAND ${exe})
    set_tests_properties(${prefix}_${stem} PROPERTIES
      LABELS "${prefix};${ARG_LABELS}"
      ENVIRONMENT "ZV_SOURCE_DIR=${CMAKE_SOURCE_DIR};ZV_BINARY_DIR=${CMAKE_BINARY_DIR};SDL_VIDEODRIVER=offscreen;ALSOFT_DRIVERS=null;ASAN_OPTIONS=detect_leaks=1:abort_on_error=0;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0;TSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/tsan.supp:exitcode=66"
      TIMEOUT 600)
  endforeach()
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
function(zv_fuzzers dir)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB fuzzers CONFIGURE_DEPENDS ${dir}/*_fuzz.cpp)
  foreach(src IN LISTS fuzzers)
    get_filename_component(stem ${src} NAME_WE)
    string(REGEX REPLACE "_fuzz$" "" name ${stem})
    add_executable(${stem} ${src})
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
