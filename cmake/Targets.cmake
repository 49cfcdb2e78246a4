# Helpers that give every library, test, benchmark and fuzz target the same settings.
# Sources are picked up by folder so that people working on different files never edit the
# same list.

# lz_library(<target> DEPS <targets or imported libraries...>)
# Builds every .cpp of the calling folder (not of its subfolders) into one static library.
function(lz_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${target} PRIVATE ${LZ_WARNINGS})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# lz_tests(DEPS <targets...>)
# Each *Test.cpp of the calling folder becomes its own GoogleTest executable, so a test file
# that does not build holds back only itself.
function(lz_tests)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  include(GoogleTest)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" prefix "${rel}")
  foreach(file IN LISTS tests)
    get_filename_component(name ${file} NAME_WE)
    set(target test_${prefix}_${name})
    add_executable(${target} ${file})
    target_compile_options(${target} PRIVATE ${LZ_WARNINGS})
    target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
    target_compile_definitions(${target} PRIVATE LZ_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
  endforeach()
endfunction()

# lz_benchmarks(DEPS <targets...>)
# Each *Bench.cpp of the calling folder becomes a Google Benchmark executable.
function(lz_benchmarks)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB benches CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Bench.cpp)
  foreach(file IN LISTS benches)
    get_filename_component(name ${file} NAME_WE)
    add_executable(bench_${name} ${file})
    target_compile_options(bench_${name} PRIVATE ${LZ_WARNINGS})
    target_link_libraries(bench_${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
    target_compile_definitions(bench_${name} PRIVATE LZ_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  endforeach()
endfunction()

# lz_fuzzers(DEPS <targets...>)
# Each *Fuzz.cpp of the calling folder becomes a libFuzzer executable (clang only).
function(lz_fuzzers)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB fuzzers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Fuzz.cpp)
  foreach(file IN LISTS fuzzers)
    get_filename_component(name ${file} NAME_WE)
    add_executable(fuzz_${name} ${file})
    target_compile_options(fuzz_${name} PRIVATE ${LZ_WARNINGS} -fsanitize=fuzzer)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(fuzz_${name} PRIVATE ${ARG_DEPS})
  endforeach()
endfunction()
